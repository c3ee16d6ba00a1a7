// system_dir.cpp - the system directory kept in the process environment.
#include "os/system_dir.h"

#include <cstdlib>
#include <cstring>

namespace os {

namespace {
// An empty string fails too: its first character is the terminator.
bool is_absolute(const char *path) { return path && path[0] == path_separator; }
} // namespace

std::size_t system_directory(char *buffer, std::size_t size) {
    const char *dir = std::getenv(system_directory_variable);
    if (!is_absolute(dir))
        return 0;
    const std::size_t length = std::strlen(dir);
    // With "/lib" (length 4), size 5 fits and returns 4; size 4 or a null buffer returns 5.
    if (!buffer || length >= size)
        return length + 1;
    std::memcpy(buffer, dir, length + 1);
    return length;
}

bool set_system_directory(const char *path) {
    if (!is_absolute(path))
        return false;
    // setenv copies the text, so `path` need not outlive the call; 1 replaces an earlier value.
    return setenv(system_directory_variable, path, 1) == 0;
}

void clear_system_directory() { unsetenv(system_directory_variable); }

} // namespace os
