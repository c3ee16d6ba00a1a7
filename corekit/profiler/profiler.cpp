// profiler.cpp - the section profiler.
#include "profiler/profiler.h"

#include <utility>

namespace corekit {

namespace {
constexpr double milliseconds_per_second = 1000.0;
} // namespace

void Profiler::init() { slots_.fill(ProfSlot{}); }

void Profiler::begin(std::int32_t slot) {
    ProfSlot *entry = find(slot);
    if (!entry)
        return;
    entry->begin = clock_.ticks();
}

void Profiler::end(std::int32_t slot) {
    ProfSlot *entry = find(slot);
    if (!entry)
        return;
    // The first reading of all takes the clock's origin, so an end that comes before any begin
    // measures close to 0.
    const std::int64_t now = clock_.ticks();
    // Both conversions after the reading, where they overlap.
    record_end(*entry, clock_.seconds(now), clock_.seconds(entry->begin));
}

// Measures from the last begin to the last end: with a begin at 2.000 s and an end at 2.030 s it
// gives about 30 ms.
double Profiler::last_ms(std::int32_t slot) const {
    const ProfSlot *entry = find(slot);
    if (!entry)
        return 0.0;
    // Negative between a begin and its end.
    return (entry->end - clock_.seconds(entry->begin)) * milliseconds_per_second;
}

// A begin alone does not change the result. Before the first end it is 0 / 1, so 0. After
// durations of 10 ms and 20 ms the slot holds 0.030 / 2, which reads as 15 ms.
double Profiler::average_ms(std::int32_t slot) const {
    const ProfSlot *entry = find(slot);
    if (!entry)
        return 0.0;
    return mean_duration(*entry) * milliseconds_per_second;
}

ProfSlot *Profiler::find(std::int32_t slot) {
    // as_const picks the const overload; without it this function would call itself forever.
    // Casting const away is sound because this object is not const here.
    return const_cast<ProfSlot *>(std::as_const(*this).find(slot));
}

const ProfSlot *Profiler::find(std::int32_t slot) const {
    if (slot < 0 || slot >= slot_count)
        return nullptr;
    return &slots_[static_cast<std::size_t>(slot)];
}

} // namespace corekit
