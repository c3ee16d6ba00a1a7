// prof_clock.cpp - the profiling clock.
#include "profiler/prof_clock.h"

namespace corekit {

void ProfClock::take_origin_once() {
    std::call_once(origin_once_, [this] {
        // The frequency first, then the counter that becomes the origin.
        frequency_ = static_cast<double>(source_.frequency());
        origin_ = source_.ticks();
        origin_taken_.store(true, std::memory_order_release);
    });
}

} // namespace corekit
