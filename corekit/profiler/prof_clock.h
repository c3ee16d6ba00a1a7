// prof_clock.h - the profiling clock: seconds since the clock's origin on a
// tick counter.
//
// The first reading fixes the origin (the counter at that moment) and the
// counter's frequency; the origin never moves afterwards. Readings are safe
// from any thread, the first one included. The tick source is a constructor
// argument so that tests can drive the clock by hand.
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

    // Seconds since the origin. A source whose frequency is 0 has no usable
    // time: every reading is then 0, so all durations measure 0.
    double seconds();

private:
    void take_origin();

    TickSource source_;
    std::once_flag origin_once_;
    // Set, with release order, once frequency_ and origin_ hold their values;
    // checked first so that later readings skip the once-flag's machinery.
    std::atomic<bool> origin_taken_ = false;
    std::int64_t frequency_ = 0;
    std::int64_t origin_ = 0;
};

} // namespace corekit
