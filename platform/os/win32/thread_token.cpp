// thread_token.cpp - the calling thread's token as its Win32 thread id,
// which is never 0 and unique among the threads alive in the system.
#include "os/thread_token.h"

#include <windows.h>

namespace os {

std::uintptr_t thread_token() { return GetCurrentThreadId(); }

} // namespace os
