// prof_slot.h - one profiler slot and the arithmetic of a measurement.
//
// Times are on the profiling clock. A slot that was never begun has begin 0,
// the clock's origin, so an end without a begin measures from there.
//
// Two divisions are put off, because the platform counter waits for every
// earlier instruction to finish: a division done just before a reading
// lengthens the caller's measured section by its whole latency. The begin
// stays in ticks until an end or a reader needs it in seconds, and the
// running mean is kept as the dividend and divisor of its last update,
// divided when it is read or folded into the next update. Either way the
// divisions take the same operands, so every result is the same double as
// dividing at once.
#pragma once

#include <cstdint>

namespace corekit {

struct ProfSlot {
    std::uint32_t count = 0; // completed measurements
    std::int64_t begin = 0;  // clock ticks of the last begin
    double end = 0.0;        // clock time of the last end, seconds
    // The running mean of all durations, seconds, as mean_sum / mean_divisor.
    double mean_sum = 0.0;
    double mean_divisor = 1.0;
};

// Ends a measurement at clock time `now`, seconds: stores the end and folds
// the duration since `begun`, the last begin in seconds, into the running
// mean.
void record_end(ProfSlot &slot, double now, double begun);

// The running mean of all durations, seconds.
inline double mean_duration(const ProfSlot &slot) { return slot.mean_sum / slot.mean_divisor; }

} // namespace corekit
