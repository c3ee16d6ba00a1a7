// mem_exports.cpp - the memory service's C exports, each forwarding to the
// process's service. No exception may cross into C callers; none of the
// service's operations throws.
#include "corekit.h"
#include "library_hooks.h"

using corekit::mem_service;

extern "C" {

void *Mem_Alloc(uint32_t size) { return mem_service().alloc(size); }

void *Mem_Realloc(void *block, uint32_t size) { return mem_service().realloc(block, size); }

void Mem_Free(void *block) { mem_service().free(block); }

void Mem_Check(void) { mem_service().check(); }

void Mem_SetAllocErrorFn(MemAllocErrorFn fn) { mem_service().set_alloc_error_fn(fn); }

void Mem_SetNotifyFn(MemNotifyFn fn) { mem_service().set_notify_fn(fn); }

} // extern "C"
