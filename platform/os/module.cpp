// module.cpp - shared-library loading over the POSIX dynamic linker.
#include "os/module.h"

#include "os/module_entry.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace os {

namespace {
// Longest error text kept; longer ones are cut. The text lives in a plain
// per-thread array on purpose: a thread_local with a destructor (such as a
// std::string) pins every shared library that links nw_os and touches it,
// because the dynamic linker will not unmap a library with pending
// thread-exit destructors, so dlclose would silently do nothing.
constexpr std::size_t error_capacity = 1024;
thread_local char last_error[error_capacity];

void set_error(const char *first, const char *second = "") {
    std::snprintf(last_error, sizeof last_error, "%s%s", first, second);
}

void clear_error() { last_error[0] = '\0'; }

void remember_dl_error() {
    const char *text = dlerror();
    set_error(text ? text : "unknown dynamic linker error");
}

// True when `address` lies in the module itself. dlsym on a handle also
// searches the module's dependencies, but an entry point belongs to one image.
bool defined_in(Module *module, void *address) {
    link_map *own = nullptr;
    link_map *owner = nullptr;
    Dl_info info{};
    if (dlinfo(module, RTLD_DI_LINKMAP, &own) != 0)
        return false;
    if (!dladdr1(address, &info, reinterpret_cast<void **>(&owner), RTLD_DL_LINKMAP))
        return false;
    return own == owner;
}

// The module's entry point, or null when it has none (not an error).
EntryPoint entry_point_of(Module *module) {
    dlerror();
    void *address = dlsym(module, entry_point_export);
    if (!address || !defined_in(module, address))
        return nullptr;
    return reinterpret_cast<EntryPoint>(address);
}

std::int32_t call_entry(EntryPoint entry, Module *module, EntryReason reason) {
    return entry(module, static_cast<std::uint32_t>(reason), nullptr);
}
} // namespace

Module *module_load(const char *path) {
    clear_error();
    if (!path || !*path) {
        set_error("empty module path");
        return nullptr;
    }
    // RTLD_LOCAL keeps each plug-in's symbols to itself, as separate DLLs are.
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        remember_dl_error();
    return static_cast<Module *>(handle);
}

void *module_symbol(Module *module, const char *name) {
    clear_error();
    if (!module || !name)
        return nullptr;
    dlerror();
    void *address = dlsym(module, name);
    if (!address)
        remember_dl_error();
    return address;
}

void module_free(Module *module) {
    if (module)
        dlclose(module);
}

Module *module_load_attached(const char *path) {
    Module *module = module_load(path);
    if (!module)
        return nullptr;
    EntryPoint entry = entry_point_of(module);
    if (!entry || call_entry(entry, module, EntryReason::process_attach))
        return module;
    // A refused attach is followed by a detach, so the library can release
    // what its attach managed to take before it failed.
    call_entry(entry, module, EntryReason::process_detach);
    dlclose(module);
    set_error(path, ": entry point refused process attach");
    return nullptr;
}

void module_free_attached(Module *module) {
    if (!module)
        return;
    if (EntryPoint entry = entry_point_of(module))
        call_entry(entry, module, EntryReason::process_detach);
    dlclose(module);
}

const char *module_error() { return last_error; }

} // namespace os
