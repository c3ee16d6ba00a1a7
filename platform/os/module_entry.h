// module_entry.h - what a library's entry point is told by the loader: the
// Windows meaning of process attach and detach.
//
// module_load_attached() (os/module.h) calls a library's entry point with
// process_attach after loading it; a zero result makes the load fail, and the
// loader then calls the entry with process_detach and unloads the library,
// as the Windows loader does. module_free_attached() calls it with
// process_detach before unloading. Thread attach and detach are never sent:
// this loader does not follow the process's threads.
//
// A Windows image names its entry point in its header. An ELF library has no
// such field, so here the entry point is the export named
// entry_point_export; a library without it loads without entry calls, like a
// DLL without an entry point.
#pragma once

#include <cstdint>

namespace os {

enum class EntryReason : std::uint32_t {
    process_detach = 0,
    process_attach = 1,
    thread_attach = 2,
    thread_detach = 3,
};

// The entry point: `module` is the library's own handle (the os::Module the
// loader returns), `reason` an EntryReason value. Nonzero accepts.
using EntryPoint = std::int32_t (*)(void *module, std::uint32_t reason, void *reserved);

inline constexpr char entry_point_export[] = "DllInitialize";

// Stands in for DisableThreadLibraryCalls. This loader never sends thread
// notifications, so there is nothing to switch off; an entry point still
// calls it so that it reads the same on every platform.
void module_disable_thread_notifications(void *module);

} // namespace os
