// thread_cpu_clock.cpp - the thread's processor time from GetThreadTimes.
#include "os/thread_cpu_clock.h"

#include <windows.h>

namespace os {

namespace {
// FILETIME counts 100 ns units.
constexpr std::int64_t nanoseconds_per_unit = 100;

std::int64_t units(const FILETIME &time) {
    return (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
} // namespace

std::int64_t thread_cpu_ns() {
    FILETIME created{}, exited{}, kernel{}, user{};
    // Cannot fail for the pseudo handle of the calling thread; zeroed times
    // would only make one stretch read as none.
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    return (units(kernel) + units(user)) * nanoseconds_per_unit;
}

} // namespace os
