// prof_clock.h - the profiling clock: seconds since the clock's origin on a
// tick counter.
//
// The first reading fixes the origin (the counter at that moment) and the
// counter's frequency; the origin never moves afterwards. Readings are safe
// from any thread, the first one included. The tick source is a constructor
// argument so that tests can drive the clock by hand.
//
// A reading comes in two halves, the tick count and its conversion to
// seconds, so that callers can divide when it suits them: the platform
// counter waits for every earlier instruction to finish, so a division just
// before the next reading makes the time between the two readings longer.
#pragma once

#include "os/perf_counter.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace corekit {

// Where ticks come from: the number of ticks per second, and the count now.
struct TickSource {
    std::int64_t (*frequency)();
    std::int64_t (*ticks)();
};

// The platform's performance counter.
inline constexpr TickSource performance_counter{os::perf_counter_frequency, os::perf_counter};

class ProfClock {
public:
    constexpr explicit ProfClock(TickSource source) : source_(source) {}
    ProfClock(const ProfClock &) = delete;
    ProfClock &operator=(const ProfClock &) = delete;

    // Ticks since the origin; the first reading takes the origin. Inline,
    // like seconds(), so that nothing but the counter itself lies between
    // the caller and its reading.
    std::int64_t ticks() {
        if (!origin_taken_.load(std::memory_order_acquire))
            take_origin_once();
        // The difference in integers, so that a large counter value loses no
        // precision before it becomes a double.
        return source_.ticks() - origin_;
    }
    // A reading in seconds: the ticks divided by the frequency, both as
    // doubles. A source whose frequency is 0 has no usable time: every
    // reading is then 0 seconds, so all durations measure 0. So is any
    // reading converted before the first one was taken (it can only be 0).
    // Inline, so that the end's two conversions can overlap.
    double seconds(std::int64_t ticks) const {
        if (!origin_taken_.load(std::memory_order_acquire) || frequency_ == 0.0)
            return 0.0;
        // A true division: a product with the period rounds twice and turns
        // 30 ms into 30.000000000000004 ms.
        return static_cast<double>(ticks) / frequency_;
    }

private:
    void take_origin_once();

    TickSource source_;
    std::once_flag origin_once_;
    // Set, with release order, once frequency_ and origin_ hold their values;
    // checked first so that later readings skip the once-flag's machinery.
    std::atomic<bool> origin_taken_ = false;
    double frequency_ = 0.0; // ticks per second, converted once
    std::int64_t origin_ = 0;
};

} // namespace corekit
