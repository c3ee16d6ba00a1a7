// library_hooks.cpp - process attach and detach of the core services library.
//
// The dynamic loader runs the constructors of a shared library's static
// objects when it maps the library and their destructors when it unmaps it
// (dlclose, or process exit), before and after every other use of it. The
// hook object below is how attach and detach happen. It is defined after the
// state in the same file, so the state exists before the hook runs and is
// torn down only after it. The state itself is constant-initialised, so it
// is valid even before that.
#include "library_hooks.h"

#include "memory/mem_service_state.h"

namespace corekit {

namespace {

constinit MemServiceState state;

class LoadHooks {
public:
    LoadHooks() { state.attach(); }
    ~LoadHooks() { state.detach(); }
    LoadHooks(const LoadHooks &) = delete;
    LoadHooks &operator=(const LoadHooks &) = delete;
};

const LoadHooks hooks;

} // namespace

MemService &mem_service() { return state.service(); }

} // namespace corekit
