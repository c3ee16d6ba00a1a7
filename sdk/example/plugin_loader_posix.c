/*
 * plugin_loader_posix.c - plug-in libraries through dlopen.
 */
#define _POSIX_C_SOURCE 200809L
#include "plugin_loader.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static char last_error[512];

static void remember_error(void) {
    const char *reason = dlerror();
    snprintf(last_error, sizeof last_error, "%s", reason ? reason : "unknown error");
}

plugin *plugin_open(const char *path) {
    /* RTLD_LOCAL: each plug-in keeps its own symbols, as a DLL does. */
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        remember_error();
    return (plugin *)handle;
}

plugin_function plugin_symbol(plugin *library, const char *name) {
    void *address = dlsym(library, name);
    plugin_function function;
    if (!address) {
        remember_error();
        return NULL;
    }
    /* POSIX guarantees a data pointer from dlsym converts to a function. */
    memcpy(&function, &address, sizeof function);
    return function;
}

const char *plugin_error(void) { return last_error; }

void plugin_close(plugin *library) {
    if (library)
        dlclose(library);
}

const char *plugin_suffix(void) { return ".so"; }
