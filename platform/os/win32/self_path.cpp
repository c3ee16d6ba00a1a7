// self_path.cpp - own executable path from the Windows loader.
#include "os/self_path.h"

#include <windows.h>

namespace os {

std::string own_executable_path() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return {};
    return std::string(path, length);
}

} // namespace os
