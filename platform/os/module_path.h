// module_path.h - the file a loaded module (executable or shared library)
// was loaded from, found by an address inside it.
//
// Stands in for GetModuleFileName(hModule, ...): a plug-in uses it to find
// files that ship beside it, whatever folder the host loaded it from.
#pragma once

#include <string>

namespace os {

// The full path of the module containing `address` (a function or object of
// that module), or "" when no loaded module contains it.
std::string module_path_of(const void *address);

// File name suffix of loadable modules on this system (".so", ".dll").
extern const char *const module_suffix;

} // namespace os
