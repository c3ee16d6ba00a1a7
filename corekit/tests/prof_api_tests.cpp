// prof_api_tests.cpp - the profiler through its exports on the real clock:
// the zero state, bad slot indices, and the order of begin and end. Exact
// durations are checked with a hand-driven clock in profiler_tests.cpp.
#include "corekit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t slot_count = 19;

void expect_all_slots_zero() {
    for (std::int32_t slot = 0; slot < slot_count; ++slot) {
        EXPECT_EQ(Prof_GetLastMS(slot), 0.0) << "slot " << slot;
        EXPECT_EQ(Prof_GetAverageMS(slot), 0.0) << "slot " << slot;
    }
}

TEST(ProfApi, InitClearsEverySlot) {
    for (std::int32_t slot = 0; slot < slot_count; ++slot) {
        Prof_Begin(slot);
        Prof_End(slot);
        Prof_End(slot);
    }
    Prof_Init();
    expect_all_slots_zero();
}

// Slot 19 is one past the table; the others are far outside it. Under
// AddressSanitizer a stray write would be reported here.
TEST(ProfApi, SlotsOutsideTheTableAreIgnored) {
    Prof_Init();
    for (std::int32_t slot : {-1, slot_count, 20, 1000, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(slot);
        Prof_Begin(slot);
        Prof_End(slot);
        Prof_End(slot);
        EXPECT_EQ(Prof_GetLastMS(slot), 0.0);
        EXPECT_EQ(Prof_GetAverageMS(slot), 0.0);
    }
    expect_all_slots_zero();
}

TEST(ProfApi, LastValueRunsFromBeginToEnd) {
    Prof_Init();
    Prof_Begin(3);
    Prof_End(3);
    EXPECT_GE(Prof_GetLastMS(3), 0.0);
    EXPECT_EQ(Prof_GetAverageMS(3), Prof_GetLastMS(3));
    // A new begin lies after the previous end: the clock never runs back.
    Prof_Begin(3);
    EXPECT_LE(Prof_GetLastMS(3), 0.0);
}

} // namespace
