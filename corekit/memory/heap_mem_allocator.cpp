// heap_mem_allocator.cpp - the C library heap as the memory service's
// allocator.
#include "memory/heap_mem_allocator.h"

#include <cstdlib>

namespace corekit {

MemAllocator *HeapMemAllocator::Self() { return this; }

void *HeapMemAllocator::Alloc(std::uint32_t size) {
    // `size` elements of one byte, so calloc does the clearing.
    return std::calloc(size, 1);
}

void *HeapMemAllocator::Realloc(void *block, std::uint32_t size) {
    // The two special cases are spelled out because what realloc does with a
    // size of 0 differs between C libraries (and is undefined since C23).
    if (!block)
        return std::malloc(size);
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void HeapMemAllocator::Free(void *block) { std::free(block); }

void HeapMemAllocator::Check() {}

} // namespace corekit
