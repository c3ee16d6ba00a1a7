// perf_counter.h - the high-resolution performance counter.
//
// Stands in for QueryPerformanceCounter / QueryPerformanceFrequency: a
// monotonic tick count that never goes back and is not affected by changes
// of the wall clock, and the number of ticks per second. The frequency is
// fixed for the life of the process; the count has an arbitrary origin, so
// only differences of two readings mean anything.
#pragma once

#include <cstdint>

namespace os {

// Ticks per second of perf_counter(); never 0 on this platform.
std::int64_t perf_counter_frequency();

// The current tick count.
std::int64_t perf_counter();

} // namespace os
