// thread_presence.h - whether the calling thread is the only thread of the
// process.
//
// True means no other thread exists, and none can appear until the calling
// thread itself starts one, so until then it may skip locks that only keep
// other threads out. False may be stale in the safe direction: it can stay
// false after the other threads have ended. Header-only, because its users
// ask on paths where a call would cost as much as the answer saves.
#pragma once

#if defined(_WIN32)

namespace os {

// Windows keeps no such flag (the loader itself starts worker threads), so
// the answer is the safe one: other threads may exist.
inline bool only_thread_in_process() { return false; }

} // namespace os

#else

#include <sys/single_threaded.h>

namespace os {

inline bool only_thread_in_process() { return __libc_single_threaded != 0; }

} // namespace os

#endif
