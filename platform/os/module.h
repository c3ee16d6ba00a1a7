// module.h - loading shared libraries by full path and finding exports by name.
//
// Stands in for LoadLibrary / GetProcAddress / FreeLibrary. A module is an
// opaque handle; null means "not loaded". Errors are kept per thread and read
// with os_module_error() right after the failing call.
#pragma once

namespace os {

struct Module;

// Loads the library at `path` (a full path: no search is done).
Module *module_load(const char *path);

// The address of the export `name`, or null when the module lacks it.
void *module_symbol(Module *module, const char *name);

// Unloads the module; null is accepted and ignored.
void module_free(Module *module);

// Loads the library at `path` like module_load(), then calls its entry point
// (os/module_entry.h) with process attach. When the entry refuses, the entry
// is called with process detach, the library is unloaded and null returned
// with module_error() saying so. A library without an entry point is simply
// loaded. Pair every success with module_free_attached(), not module_free().
Module *module_load_attached(const char *path);

// Calls the entry point with process detach, then unloads the module; null is
// accepted and ignored.
void module_free_attached(Module *module);

// Text of the last failure on this thread ("" when there was none).
const char *module_error();

} // namespace os
