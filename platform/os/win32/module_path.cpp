// module_path.cpp - a module's file from an address inside it.
#include "os/module_path.h"

#include <windows.h>

namespace os {

const char *const module_suffix = ".dll";

std::string module_path_of(const void *address) {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!address || !GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module))
        return "";
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    // A full buffer means the path was cut: report nothing rather than a
    // wrong path.
    if (length == 0 || length >= sizeof path)
        return "";
    return std::string(path, length);
}

} // namespace os
