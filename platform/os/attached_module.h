// attached_module.h - a library loaded with its entry point called, for as
// long as the object lives: module_load_attached() on construction,
// module_free_attached() on destruction (os/module.h).
//
// Header-only: it adds nothing but ownership to the calls it wraps.
#pragma once

#include "os/module.h"

namespace os {

class AttachedModule {
public:
    explicit AttachedModule(const char *path) : module_(module_load_attached(path)) {}
    ~AttachedModule() { module_free_attached(module_); }
    AttachedModule(const AttachedModule &) = delete;
    AttachedModule &operator=(const AttachedModule &) = delete;

    // False when the load failed or the entry point refused; module_error()
    // says why.
    bool ok() const { return module_ != nullptr; }
    Module *module() const { return module_; }

    // The export `name` as the function type `Function`; null when missing.
    template <class Function>
    Function get(const char *name) const {
        return reinterpret_cast<Function>(module_symbol(module_, name));
    }

private:
    Module *module_;
};

} // namespace os
