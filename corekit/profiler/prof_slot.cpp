// prof_slot.cpp - the running mean of a profiler slot.
#include "profiler/prof_slot.h"

#include <limits>

namespace corekit {

namespace {
constexpr std::uint32_t count_limit = std::numeric_limits<std::uint32_t>::max();
} // namespace

void record_end(ProfSlot &slot, double now, double begun) {
    slot.end = now;
    const std::uint32_t n = slot.count;
    // The count stops at its limit instead of wrapping to 0: a wrapped count
    // would divide by zero below and leave the mean NaN for good. Held at the
    // limit, the mean keeps weighing each new duration by 1/2^32.
    if (n != count_limit)
        slot.count = n + 1;
    // mean = ((now - begun) + n * previous mean) / (n + 1), left undivided.
    const double earlier = static_cast<double>(n);
    slot.mean_sum = (now - begun) + earlier * mean_duration(slot);
    slot.mean_divisor = earlier + 1.0;
}

} // namespace corekit
