// thread_cpu_clock.cpp - the thread's processor time over the POSIX
// per-thread CPU clock.
#include "os/thread_cpu_clock.h"

#include <time.h>

namespace os {

namespace {
constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
} // namespace

std::int64_t thread_cpu_ns() {
    timespec now{};
    // Cannot fail for the calling thread's own clock; a zeroed reading would
    // only make one stretch read as none.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

} // namespace os
