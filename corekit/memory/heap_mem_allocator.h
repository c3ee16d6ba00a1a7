// heap_mem_allocator.h - the memory service's allocator over the C library
// heap (calloc, realloc, free).
#pragma once

#include "memory/mem_allocator.h"

namespace corekit {

class HeapMemAllocator final : public MemAllocator {
public:
    MemAllocator *Self() override;
    void *Alloc(std::uint32_t size) override;
    void *Realloc(void *block, std::uint32_t size) override;
    void Free(void *block) override;
    // The C library heap offers nothing to check.
    void Check() override;
};

} // namespace corekit
