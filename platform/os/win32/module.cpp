// module.cpp - library loading over the Windows loader.
//
// Here the loader itself calls a DLL's entry point (process attach inside
// LoadLibrary, process detach inside the last FreeLibrary), so the "attached"
// calls are the plain ones: a refused attach makes LoadLibrary fail.
#include "os/module.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace os {

namespace {
// Longest error text kept; longer ones are cut.
constexpr std::size_t error_capacity = 1024;
thread_local char last_error[error_capacity];

void clear_error() { last_error[0] = '\0'; }

// "<what>: <system text> (error <code>)" for the calling thread's last error.
void remember_system_error(const char *what) {
    const DWORD code = GetLastError();
    char text[512] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        0, text, sizeof text, nullptr);
    // The system text ends with a line break; the caller adds its own.
    DWORD end = length;
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' '))
        --end;
    text[end] = '\0';
    std::snprintf(last_error, sizeof last_error, "%s: %s (error %lu)", what, text,
                  static_cast<unsigned long>(code));
}

HMODULE native(Module *module) { return reinterpret_cast<HMODULE>(module); }
} // namespace

Module *module_load(const char *path) {
    clear_error();
    if (!path || !*path) {
        std::snprintf(last_error, sizeof last_error, "empty module path");
        return nullptr;
    }
    // The altered search order resolves the library's own imports from its
    // folder first, as for a library the engine loads from the game folder;
    // it wants backslashes, and callers may join paths with '/'.
    std::string native_path(path);
    std::replace(native_path.begin(), native_path.end(), '/', '\\');
    HMODULE handle = LoadLibraryExA(native_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!handle)
        remember_system_error(path);
    return reinterpret_cast<Module *>(handle);
}

void *module_symbol(Module *module, const char *name) {
    clear_error();
    if (!module || !name)
        return nullptr;
    FARPROC address = GetProcAddress(native(module), name);
    if (!address)
        remember_system_error(name);
    return reinterpret_cast<void *>(address);
}

void module_free(Module *module) {
    if (module)
        FreeLibrary(native(module));
}

Module *module_load_attached(const char *path) { return module_load(path); }

void module_free_attached(Module *module) { module_free(module); }

const char *module_error() { return last_error; }

} // namespace os
