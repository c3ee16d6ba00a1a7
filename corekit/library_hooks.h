// library_hooks.h - the library's load and unload hooks and the per-process
// memory service state they manage.
#pragma once

#include "memory/mem_service.h"

namespace corekit {

// The memory service of this process; valid from load to unload.
MemService &mem_service();

} // namespace corekit
