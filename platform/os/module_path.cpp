// module_path.cpp - a module's file from an address inside it, over dladdr.
#include "os/module_path.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace os {

const char *const module_suffix = ".so";

std::string module_path_of(const void *address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname || !info.dli_fname[0])
        return "";
    // dladdr reports the name the module was loaded by; make it absolute.
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return info.dli_fname;
    return resolved;
}

} // namespace os
