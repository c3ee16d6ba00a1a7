// heap_mem_allocator.cpp - the C library heap as the memory service's
// allocator.
#include "memory/heap_mem_allocator.h"

#include <cstdlib>
#include <cstring>

namespace corekit {

namespace {

// Up to this size a block is taken with malloc and cleared here; above it
// calloc clears. calloc pays off where the heap hands out pages fresh from
// the system, which it need not clear (large blocks). For small blocks it
// clears anyway, and on some C libraries it takes a slower road than malloc
// as well: glibc's calloc passes by the per-thread cache that serves malloc
// without a lock, and takes its arena's lock instead. Every allocation
// runs inside the service lock, so that road would lengthen what other
// threads wait for.
constexpr std::uint32_t cleared_here_limit = 1024;

} // namespace

MemAllocator *HeapMemAllocator::Self() { return this; }

void *HeapMemAllocator::Alloc(std::uint32_t size) {
    if (size > cleared_here_limit)
        // `size` elements of one byte, so no product can overflow.
        return std::calloc(size, 1);
    void *block = std::malloc(size);
    if (block)
        std::memset(block, 0, size);
    return block;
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
