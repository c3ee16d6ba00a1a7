// module.cpp - shared-library loading over the POSIX dynamic linker.
#include "os/module.h"

#include <dlfcn.h>

#include <string>

namespace os {

namespace {
thread_local std::string last_error;

void remember_dl_error() {
    const char *text = dlerror();
    last_error = text ? text : "unknown dynamic linker error";
}
} // namespace

Module *module_load(const char *path) {
    last_error.clear();
    if (!path || !*path) {
        last_error = "empty module path";
        return nullptr;
    }
    // RTLD_LOCAL keeps each plug-in's symbols to itself, as separate DLLs are.
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        remember_dl_error();
    return static_cast<Module *>(handle);
}

void *module_symbol(Module *module, const char *name) {
    last_error.clear();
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

const char *module_error() { return last_error.c_str(); }

} // namespace os
