// prof_clock.cpp - the profiling clock.
#include "profiler/prof_clock.h"

namespace corekit {

double ProfClock::seconds() {
    if (!origin_taken_.load(std::memory_order_acquire))
        std::call_once(origin_once_, [this] { take_origin(); });
    if (frequency_ == 0)
        return 0.0;
    // The difference first, in integers, so that a large counter value loses
    // no precision before it becomes a double. Then a true division: a
    // product with the period rounds twice and turns 30 ms into
    // 30.000000000000004 ms.
    return static_cast<double>(source_.ticks() - origin_) / static_cast<double>(frequency_);
}

void ProfClock::take_origin() {
    // The frequency first, then the counter that becomes the origin.
    frequency_ = source_.frequency();
    origin_ = source_.ticks();
    origin_taken_.store(true, std::memory_order_release);
}

} // namespace corekit
