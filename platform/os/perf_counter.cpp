// perf_counter.cpp - the performance counter over the POSIX monotonic clock,
// counted in nanoseconds.
#include "os/perf_counter.h"

#include <time.h>

namespace os {

namespace {
// CLOCK_MONOTONIC reports seconds and nanoseconds, so one tick is 1 ns.
constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
} // namespace

std::int64_t perf_counter_frequency() { return nanoseconds_per_second; }

std::int64_t perf_counter() {
    timespec now{};
    // CLOCK_MONOTONIC cannot fail on Linux; a zeroed reading would only
    // freeze the count, never make it jump.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

} // namespace os
