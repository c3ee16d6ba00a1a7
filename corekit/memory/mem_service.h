// mem_service.h - the memory service's operations: one allocator behind one
// lock, and the two callbacks.
//
// The allocator's Alloc, Realloc and Free run inside the lock so that they
// never overlap; Check and the setters take no lock. A failure is reported to
// the allocation-error callback only after the lock has been left, so the
// callback may allocate or free through the same service without
// deadlocking and without holding up other threads.
//
// The lock is taken on every call, whatever the number of threads: a
// thread can appear at any moment, even inside an allocator operation.
#pragma once

#include "corekit.h"
#include "memory/mem_allocator.h"
#include "os/critical_section.h"

#include <atomic>
#include <cstdint>

namespace corekit {

class MemService {
public:
    // Both objects must outlive the service. Both callbacks start as a
    // function that does nothing.
    MemService(MemAllocator &allocator, os::CriticalSection &lock);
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
    os::CriticalSection &lock_;
    // Replaced by any thread without the lock while others may be reading.
    std::atomic<MemAllocErrorFn> alloc_error_fn_;
    std::atomic<MemNotifyFn> notify_fn_;
};

} // namespace corekit
