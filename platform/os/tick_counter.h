// tick_counter.h - the cheapest clock there is, for timing events of a few
// nanoseconds each (a profiler's every call and return).
//
// On x86 it is the processor's time-stamp counter, read in one
// instruction; elsewhere the performance counter. Its rate is measured
// against the performance counter once, at the first tick_ns_per_tick()
// (some milliseconds).
//
// Pitfall: the time-stamp counter ticks at a constant rate on every
// processor of this century's second decade and later (invariant TSC); on
// an older one it follows the clock speed, and the times it gives follow it
// too.
#pragma once

#include "os/perf_counter.h"

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace os {

inline std::uint64_t tick_count() {
#if defined(__i386__) || defined(__x86_64__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(perf_counter());
#endif
}

// Nanoseconds per tick of tick_count().
double tick_ns_per_tick();

} // namespace os
