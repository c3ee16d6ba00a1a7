// prof_clock.cpp - the profiling clock.
#include "profiler/prof_clock.h"

namespace corekit {

std::int64_t ProfClock::ticks() {
    if (!origin_taken_.load(std::memory_order_acquire))
        std::call_once(origin_once_, [this] { take_origin(); });
    // The difference in integers, so that a large counter value loses no
    // precision before it becomes a double.
    return source_.ticks() - origin_;
}

void ProfClock::take_origin() {
    // The frequency first, then the counter that becomes the origin.
    frequency_ = source_.frequency();
    origin_ = source_.ticks();
    origin_taken_.store(true, std::memory_order_release);
}

} // namespace corekit
