// mem_service_state.cpp - attaching and detaching the memory service.
#include "memory/mem_service_state.h"

namespace corekit {

void MemServiceState::attach() {
    if (stage_ == Stage::attached)
        return;
    stage_ = Stage::attached;
    // The service keeps whatever the allocator's Self gives, not the object
    // that was created; for the heap allocator the two are the same.
    MemAllocator &allocator = *heap_.emplace().Self();
    BiasedLock &lock = lock_.emplace();
    service_.emplace(allocator, lock);
}

void MemServiceState::detach() {
    if (stage_ == Stage::detached)
        return;
    stage_ = Stage::detached;
    service_.reset();
    heap_.reset();
    lock_.reset();
}

} // namespace corekit
