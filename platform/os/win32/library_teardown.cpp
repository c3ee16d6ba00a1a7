// library_teardown.cpp - the Windows answer: the loader knows whether the
// process is ending, and ntdll says so while DLL destructors run.
#include "os/library_teardown.h"

#include <windows.h>

namespace os {

namespace {

// ntdll has had this export since Windows Vista; it is not in the SDK
// headers MinGW ships, so it is looked up by name.
using ShutdownInProgressFn = BOOLEAN(WINAPI *)(void);

ShutdownInProgressFn shutdown_in_progress_fn() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (!ntdll)
        return nullptr;
    return reinterpret_cast<ShutdownInProgressFn>(
        reinterpret_cast<void *>(GetProcAddress(ntdll, "RtlDllShutdownInProgress")));
}

} // namespace

LibraryTeardown library_teardown_reason() {
    ShutdownInProgressFn in_progress = shutdown_in_progress_fn();
    // Without the answer, keep the state alive: a missed teardown loses
    // nothing, a teardown under running threads crashes them.
    if (!in_progress || in_progress())
        return LibraryTeardown::process_exit;
    return LibraryTeardown::unload;
}

} // namespace os
