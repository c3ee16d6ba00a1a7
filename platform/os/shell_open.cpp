// shell_open.cpp - "open" over start_detached.
#include "os/shell_open.h"

#include "os/command_line.h"
#include "os/detached_process.h"

#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {
bool is_executable_file(const std::string &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return ::access(path.c_str(), X_OK) == 0;
}

// A program file named without a folder would be looked up in PATH by the
// starter; "./" keeps it the file the caller meant.
std::string as_path(const std::string &file) {
    return file.find('/') == std::string::npos ? "./" + file : file;
}
} // namespace

bool shell_open(const std::string &file, const std::string &parameters, const std::string &directory) {
    if (file.empty())
        return false;
    if (!is_executable_file(file))
        return start_detached({desktop_open_program, file}, directory);
    return run_program(file, parameters, directory);
}

bool run_program(const std::string &file, const std::string &parameters, const std::string &directory) {
    if (file.empty() || !is_executable_file(file))
        return false;
    std::vector<std::string> arguments{as_path(file)};
    for (std::string &part : split_command_line(parameters))
        arguments.push_back(std::move(part));
    return start_detached(arguments, directory);
}

} // namespace os
