// module_entry.cpp - entry-point services of the Windows loader.
#include "os/module_entry.h"

#include <windows.h>

namespace os {

void module_disable_thread_notifications(void *module) {
    DisableThreadLibraryCalls(static_cast<HMODULE>(module));
}

} // namespace os
