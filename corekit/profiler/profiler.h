// profiler.h - the section profiler: a fixed table of slots timed on one
// profiling clock.
//
// Slots 0 to slot_count - 1 exist; any other index is ignored (begin and end
// do nothing, the getters give 0), so a caller's bad index can never reach
// outside the table. No lock: a slot must be used by one thread at a time.
// Nothing here allocates.
#pragma once

#include "profiler/prof_clock.h"
#include "profiler/prof_slot.h"

#include <array>
#include <cstdint>

namespace corekit {

class Profiler {
public:
    static constexpr std::int32_t slot_count = 19;

    // The clock must outlive the profiler. All slots start at 0.
    constexpr explicit Profiler(ProfClock &clock) : clock_(clock) {}
    Profiler(const Profiler &) = delete;
    Profiler &operator=(const Profiler &) = delete;

    // Clears every slot; the clock keeps its origin.
    void init();
    void begin(std::int32_t slot);
    void end(std::int32_t slot);
    double last_ms(std::int32_t slot) const;
    double average_ms(std::int32_t slot) const;

private:
    ProfSlot *find(std::int32_t slot);
    const ProfSlot *find(std::int32_t slot) const;

    ProfClock &clock_;
    std::array<ProfSlot, slot_count> slots_{};
};

} // namespace corekit
