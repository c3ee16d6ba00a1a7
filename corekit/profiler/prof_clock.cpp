// prof_clock.cpp - the profiling clock.
#include "profiler/prof_clock.h"

namespace corekit {

double ProfClock::seconds() {
    if (!origin_taken_.load(std::memory_order_acquire))
        std::call_once(origin_once_, [this] { take_origin(); });
    if (frequency_ == 0)
        return 0.0;
    // The difference first, in integers, so that a large counter value loses
    // no precision before it becomes a double. Multiplying by the period
    // instead of dividing by the frequency differs by at most one unit in
    // the last place, and keeps a division off every reading.
    return static_cast<double>(source_.ticks() - origin_) * seconds_per_tick_;
}

void ProfClock::take_origin() {
    // The frequency first, then the counter that becomes the origin.
    frequency_ = source_.frequency();
    origin_ = source_.ticks();
    if (frequency_ != 0)
        seconds_per_tick_ = 1.0 / static_cast<double>(frequency_);
    origin_taken_.store(true, std::memory_order_release);
}

} // namespace corekit
