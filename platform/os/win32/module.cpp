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
#include <cstring>

namespace os {

namespace {
// Where the error texts live. The shim calls module_load and module_symbol
// from its entry point under the loader lock, with the runtime's start-up
// skipped: a thread_local there means MinGW's emulated TLS, its winpthreads
// keys and a heap block per thread, none of which that entry point may rely
// on. So each thread's text sits in a plain static table instead, in a slot
// the thread claims by its id with one interlocked exchange on its first
// failure. Slots are not given back (a thread's exit is not seen here): once
// all are taken, a failing thread takes over the slot its id hashes to, and
// the thread that had it reads "" from then on rather than another thread's
// text. Texts always end inside their slot.
constexpr std::size_t error_slots = 32;
// Longest error text kept; longer ones are cut.
constexpr std::size_t error_capacity = 1024;

struct ErrorSlot {
    volatile LONG owner; // thread id, 0 while free
    char text[error_capacity];
};
ErrorSlot error_table[error_slots];

// The calling thread's slot; null when it has none and `claim` is false.
ErrorSlot *error_slot(bool claim) {
    const LONG self = static_cast<LONG>(GetCurrentThreadId());
    const std::size_t home = static_cast<std::size_t>(self) % error_slots;
    for (std::size_t i = 0; i < error_slots; ++i) {
        ErrorSlot &slot = error_table[(home + i) % error_slots];
        if (slot.owner == self)
            return &slot;
    }
    if (!claim)
        return nullptr;
    for (std::size_t i = 0; i < error_slots; ++i) {
        ErrorSlot &slot = error_table[(home + i) % error_slots];
        if (slot.owner == 0 && InterlockedCompareExchange(&slot.owner, self, 0) == 0)
            return &slot;
    }
    ErrorSlot &taken = error_table[home];
    InterlockedExchange(&taken.owner, self);
    return &taken;
}

// A thread that never failed owns no slot, so success costs no claim.
void clear_error() {
    if (ErrorSlot *slot = error_slot(false))
        slot->text[0] = '\0';
}

template <typename... Args> void set_error(const char *format, Args... args) {
    char *text = error_slot(true)->text;
    std::snprintf(text, error_capacity, format, args...);
    text[error_capacity - 1] = '\0';
}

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
    set_error("%s: %s (error %lu)", what, text, static_cast<unsigned long>(code));
}

HMODULE native(Module *module) { return reinterpret_cast<HMODULE>(module); }
} // namespace

Module *module_load(const char *path) {
    clear_error();
    if (!path || !*path) {
        set_error("%s", "empty module path");
        return nullptr;
    }
    // The altered search order resolves the library's own imports from its
    // folder first, as for a library the engine loads from the game folder;
    // it wants backslashes, and callers may join paths with '/'. The copy is
    // a fixed array, not a string: nothing here may allocate or throw, since
    // the shim's entry point runs this without the runtime's start-up. The
    // ANSI loader takes no longer path anyway.
    char native_path[MAX_PATH];
    const std::size_t length = std::strlen(path);
    if (length >= sizeof native_path) {
        set_error("%s: path longer than %u characters", path, static_cast<unsigned>(MAX_PATH - 1));
        return nullptr;
    }
    std::replace_copy(path, path + length + 1, native_path, '/', '\\');
    HMODULE handle = LoadLibraryExA(native_path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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

const char *module_error() {
    const ErrorSlot *slot = error_slot(false);
    return slot ? slot->text : "";
}

} // namespace os
