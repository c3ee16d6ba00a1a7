// heap_in_use.h - the bytes the process holds on the C library's heap now,
// for tests that check a repeated job keeps nothing more.
//
// Each system's C library counts its own heap: glibc keeps totals, the
// Windows one is walked block by block (slow, fine for a test). Under the
// address sanitizer its allocator replaces both and counts for itself.
#pragma once

#include <cstddef>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace os_test {

inline size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
    _HEAPINFO entry{};
    size_t used = 0;
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    return used;
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and mmapped ones
#endif
}

} // namespace os_test
