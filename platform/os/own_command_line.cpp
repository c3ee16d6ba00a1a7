// own_command_line.cpp - this process's command line, rebuilt from the
// kernel's copy of its arguments.
#include "os/command_line.h"

#include <fstream>
#include <iterator>

namespace os {

namespace {
// The kernel's copy of the arguments: each ended by a zero byte.
constexpr const char *own_cmdline_file = "/proc/self/cmdline";
} // namespace

std::string process_command_line() {
    std::ifstream file(own_cmdline_file, std::ios::binary);
    std::string raw{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        arguments.emplace_back(raw, start, end - start);
        start = end + 1;
    }
    return build_command_line(arguments);
}

} // namespace os
