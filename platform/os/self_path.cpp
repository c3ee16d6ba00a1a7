// self_path.cpp - own executable path from /proc/self/exe.
#include "os/self_path.h"

#include <climits>
#include <unistd.h>

namespace os {

namespace {
// The kernel's link to the executable of the calling process.
constexpr const char *own_exe_link = "/proc/self/exe";
} // namespace

std::string own_executable_path() {
    char buffer[PATH_MAX];
    ssize_t length = ::readlink(own_exe_link, buffer, sizeof buffer);
    // A full buffer means the path may have been cut: report nothing rather
    // than a wrong path.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace os
