// mem_service.cpp - the memory service's operations.
#include "memory/mem_service.h"

namespace corekit {

namespace {
// The callbacks' default: failures are silently answered with null.
void ignore_size(std::uint32_t) {}
} // namespace

MemService::MemService(MemAllocator &allocator, BiasedLock &lock)
    : allocator_(allocator), lock_(lock), alloc_error_fn_(ignore_size), notify_fn_(ignore_size) {}

template <typename Operation>
void *MemService::serialised(Operation operation) {
    BiasedLock::Guard guard(lock_);
    return operation();
}

void *MemService::alloc(std::uint32_t size) {
    void *block = serialised([&] { return allocator_.Alloc(size); });
    return checked(block, size);
}

void *MemService::realloc(void *block, std::uint32_t size) {
    void *resized = serialised([&] { return allocator_.Realloc(block, size); });
    // A resize to 0 gives null after releasing the block; callers that
    // installed a callback are told about that as about any other null.
    return checked(resized, size);
}

void MemService::free(void *block) {
    serialised([&]() -> void * {
        allocator_.Free(block);
        return nullptr;
    });
}

void MemService::check() { allocator_.Check(); }

void MemService::set_alloc_error_fn(MemAllocErrorFn fn) { alloc_error_fn_.store(fn, std::memory_order_release); }

void MemService::set_notify_fn(MemNotifyFn fn) { notify_fn_.store(fn, std::memory_order_release); }

void *MemService::checked(void *block, std::uint32_t size) {
    if (block)
        return block;
    // Called with no lock held: the callback may re-enter the service.
    if (MemAllocErrorFn report = alloc_error_fn_.load(std::memory_order_acquire))
        report(size);
    return nullptr;
}

} // namespace corekit
