// mem_service.h - the memory service's operations: one allocator behind one
// lock, and the two callbacks.
//
// The allocator's Alloc, Realloc and Free run inside the lock so that they
// never overlap; Check and the setters take no lock. A failure is reported to
// the allocation-error callback only after the lock has been left, so the
// callback may allocate or free through the same service without
// deadlocking and without holding up other threads.
//
// The lock is biased towards the first thread that calls (see
// biased_lock.h): while no other thread has called, that thread gets in
// without an atomic read-modify-write, and the first call from any other
// thread turns it into a plain critical section for good.
#pragma once

#include "corekit.h"
#include "memory/biased_lock.h"
#include "memory/mem_allocator.h"

#include <atomic>
#include <cstdint>

namespace corekit {

class MemService {
public:
    // Both objects must outlive the service. Both callbacks start as a
    // function that does nothing.
    MemService(MemAllocator &allocator, BiasedLock &lock);
    MemService(const MemService &) = delete;
    MemService &operator=(const MemService &) = delete;

    void *alloc(std::uint32_t size);
    void *realloc(void *block, std::uint32_t size);
    void free(void *block);
    void check();

    // Null removes the callback.
    void set_alloc_error_fn(MemAllocErrorFn fn);
    void set_notify_fn(MemNotifyFn fn);

private:
    // Runs `operation` (an allocator call) with other threads kept out.
    template <typename Operation>
    void *serialised(Operation operation);
    // Passes a null result through, telling the error callback about it.
    void *checked(void *block, std::uint32_t size);

    MemAllocator &allocator_;
    BiasedLock &lock_;
    // Replaced by any thread without the lock while others may be reading.
    std::atomic<MemAllocErrorFn> alloc_error_fn_;
    std::atomic<MemNotifyFn> notify_fn_;
};

} // namespace corekit
