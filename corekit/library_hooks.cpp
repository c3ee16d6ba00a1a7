// library_hooks.cpp - process attach and detach of the core services library.
//
// The dynamic loader runs the constructors of a shared library's static
// objects when it maps the library and their destructors when it unmaps it
// (dlclose, or process exit). The hook object below is how attach and detach
// happen. It is defined after the state in the same file, so the state exists
// before the hook runs. The state itself is constant-initialised and never
// destroyed, so it is valid before the hook runs and stays valid after.
//
// Detach runs only for a real unload. At process exit other threads may
// still be allocating while the destructors run; tearing the lock and the
// allocator down under them would crash them, so the state is left alive.
#include "library_hooks.h"

#include "memory/mem_service_state.h"
#include "os/library_teardown.h"

namespace corekit {

namespace {

// Holds the state without ever destroying it: whatever members the state
// has on a platform, no destructor of theirs can run at exit.
union StateStorage {
    constexpr StateStorage() : state() {}
    ~StateStorage() {}
    MemServiceState state;
};

constinit StateStorage storage;
MemServiceState &state = storage.state;

class LoadHooks {
public:
    LoadHooks() { state.attach(); }
    ~LoadHooks() {
        if (os::library_teardown_reason() == os::LibraryTeardown::unload)
            state.detach();
    }
    LoadHooks(const LoadHooks &) = delete;
    LoadHooks &operator=(const LoadHooks &) = delete;
};

const LoadHooks hooks;

} // namespace

MemService &mem_service() { return state.service(); }

} // namespace corekit
