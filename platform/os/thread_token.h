// thread_token.h - a number that tells the calling thread apart from every
// other thread alive in the process, cheap enough for a lock's hot path.
//
// Never 0, so 0 can stand for "no thread". Once a thread has ended, the
// system may give its number to a new thread. Header-only on POSIX, where
// it is the thread pointer (one register read, no call); the Win32 branch
// is the thread id (win32/thread_token.cpp).
#pragma once

#include <cstdint>

#if defined(_WIN32)

namespace os {

std::uintptr_t thread_token();

} // namespace os

#else

#include <pthread.h>

namespace os {

inline std::uintptr_t thread_token() {
#if defined(__has_builtin) && __has_builtin(__builtin_thread_pointer)
    // The address of the thread's own control block: unique among live
    // threads, and one instruction on x86-64 and AArch64.
    return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer());
#else
    return static_cast<std::uintptr_t>(pthread_self());
#endif
}

} // namespace os

#endif
