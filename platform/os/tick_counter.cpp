// tick_counter.cpp - the tick counter's rate, measured against the
// performance counter.
#include "os/tick_counter.h"

namespace os {

namespace {

// Long enough that the two readings' own cost is lost in it.
constexpr double measured_seconds = 0.005;

double measure() {
    double frequency = static_cast<double>(perf_counter_frequency());
    std::int64_t start = perf_counter();
    std::uint64_t ticks_start = tick_count();
    std::int64_t end = start;
    while (static_cast<double>(end - start) < measured_seconds * frequency)
        end = perf_counter();
    std::uint64_t ticks = tick_count() - ticks_start;
    double ns = static_cast<double>(end - start) * 1e9 / frequency;
    return ticks > 0 ? ns / static_cast<double>(ticks) : 1.0;
}

} // namespace

double tick_ns_per_tick() {
    static const double rate = measure();
    return rate;
}

} // namespace os
