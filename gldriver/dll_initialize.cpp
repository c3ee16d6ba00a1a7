// dll_initialize.cpp - the shim's entry point: process attach loads the
// system library, process detach frees it and the extension string copy.
#include "nightdrv/nightdrv.h"

#include "get_string.h"
#include "os/module_entry.h"
#include "system_driver.h"

extern "C" BOOL NW_APIENTRY DllInitialize(void *module, DWORD reason, void *) {
    switch (static_cast<os::EntryReason>(reason)) {
    case os::EntryReason::process_attach:
        // The shim keeps no per-thread state, so thread notifications would
        // only cost a call per thread start.
        os::module_disable_thread_notifications(module);
        return nightdrv::LoadSystemDriver();
    case os::EntryReason::process_detach:
        nightdrv::FreeSystemDriver();
        nightdrv::ReleaseExtensionCache();
        return TRUE;
    default:
        return TRUE;
    }
}
