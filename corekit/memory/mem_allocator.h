// mem_allocator.h - the allocator interface behind the memory service.
//
// The service holds one object of this interface and runs every operation but
// Check inside its lock, so implementations need no locking of their own.
// The interface has no destroy operation: whoever created the object
// releases its storage, and the protected destructor keeps anyone from
// deleting it through this interface.
#pragma once

#include <cstdint>

namespace corekit {

class MemAllocator {
public:
    // The object itself; the service keeps this pointer as its allocator.
    virtual MemAllocator *Self() = 0;
    // A new zero-filled block of at least `size` bytes, or null.
    virtual void *Alloc(std::uint32_t size) = 0;
    // The C library's resize rules: a null block allocates `size` bytes
    // (not cleared); a size of 0 releases the block and gives null; on
    // failure the old block stays valid and untouched.
    virtual void *Realloc(void *block, std::uint32_t size) = 0;
    // Releases `block`; null is ignored.
    virtual void Free(void *block) = 0;
    // Checks the allocator's state.
    virtual void Check() = 0;

protected:
    MemAllocator() = default;
    MemAllocator(const MemAllocator &) = default;
    MemAllocator &operator=(const MemAllocator &) = default;
    ~MemAllocator() = default;
};

} // namespace corekit
