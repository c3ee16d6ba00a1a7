// prof_slot.h - one profiler slot and the arithmetic of a measurement.
//
// Times are seconds on the profiling clock. A slot that was never begun has
// begin 0, the clock's origin, so an end without a begin measures from there.
#pragma once

#include <cstdint>

namespace corekit {

struct ProfSlot {
    std::uint32_t count = 0; // completed measurements
    double begin = 0.0;      // clock time of the last begin
    double end = 0.0;        // clock time of the last end
    double average = 0.0;    // running mean of all durations
};

// Ends a measurement at clock time `now`: stores the end and folds the
// duration since the last begin into the running mean.
void record_end(ProfSlot &slot, double now);

// The last end minus the last begin; negative between a begin and its end.
double last_duration(const ProfSlot &slot);

} // namespace corekit
