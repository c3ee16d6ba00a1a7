// profiler_tests.cpp - the profiler and its clock on a hand-driven tick
// source, so durations are exact.
#include "profiler/prof_slot.h"
#include "profiler/profiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// One tick per millisecond keeps the arithmetic readable.
constexpr std::int64_t ticks_per_second = 1000;

// The tick source is a pair of plain functions, so its state is static.
struct ManualTicks {
    static inline std::int64_t now = 0;
    static inline std::int64_t frequency = ticks_per_second;
    static inline int frequency_queries = 0;

    static std::int64_t read_frequency() {
        ++frequency_queries;
        return frequency;
    }
    static std::int64_t read_ticks() { return now; }
    static void advance_ms(std::int64_t ms) { now += ms * ticks_per_second / 1000; }
};

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Far from 0, so an origin that was not subtracted would show.
        ManualTicks::now = 5'000'000;
        ManualTicks::frequency = ticks_per_second;
        ManualTicks::frequency_queries = 0;
    }

    corekit::ProfClock clock{{ManualTicks::read_frequency, ManualTicks::read_ticks}};
    corekit::Profiler profiler{clock};
};

TEST_F(ProfilerTest, StartsAtZero) {
    for (std::int32_t slot = 0; slot < corekit::Profiler::slot_count; ++slot) {
        EXPECT_EQ(profiler.last_ms(slot), 0.0);
        EXPECT_EQ(profiler.average_ms(slot), 0.0);
    }
}

TEST_F(ProfilerTest, ThreeMeasurementsGiveLastAndMean) {
    for (std::int64_t ms : {10, 20, 30}) {
        profiler.begin(4);
        ManualTicks::advance_ms(ms);
        profiler.end(4);
        ManualTicks::advance_ms(7); // time between sections counts nowhere
    }
    EXPECT_DOUBLE_EQ(profiler.last_ms(4), 30.0);
    EXPECT_DOUBLE_EQ(profiler.average_ms(4), 20.0);
}

TEST_F(ProfilerTest, EndWithoutBeginMeasuresFromTheClockOrigin) {
    profiler.begin(0); // the first reading fixes the origin here
    ManualTicks::advance_ms(250);
    profiler.end(1);
    EXPECT_DOUBLE_EQ(profiler.last_ms(1), 250.0);
    EXPECT_DOUBLE_EQ(profiler.average_ms(1), 250.0);
}

TEST_F(ProfilerTest, LastValueIsNegativeBetweenBeginAndEnd) {
    profiler.begin(2);
    ManualTicks::advance_ms(10);
    profiler.end(2);
    ManualTicks::advance_ms(5);
    profiler.begin(2);
    EXPECT_DOUBLE_EQ(profiler.last_ms(2), -5.0);
    EXPECT_DOUBLE_EQ(profiler.average_ms(2), 10.0);
}

TEST_F(ProfilerTest, RepeatedEndsMeasureFromTheSameBegin) {
    profiler.begin(5);
    ManualTicks::advance_ms(10);
    profiler.end(5);
    ManualTicks::advance_ms(20);
    profiler.end(5);
    EXPECT_DOUBLE_EQ(profiler.last_ms(5), 30.0);
    EXPECT_DOUBLE_EQ(profiler.average_ms(5), 20.0);
}

TEST_F(ProfilerTest, InitClearsSlotsButKeepsTheOrigin) {
    profiler.begin(6);
    ManualTicks::advance_ms(300);
    profiler.end(6);
    profiler.init();
    EXPECT_EQ(profiler.last_ms(6), 0.0);
    EXPECT_EQ(profiler.average_ms(6), 0.0);
    ManualTicks::advance_ms(100);
    profiler.end(6);
    EXPECT_DOUBLE_EQ(profiler.last_ms(6), 400.0);
    EXPECT_EQ(ManualTicks::frequency_queries, 1);
}

TEST_F(ProfilerTest, OutOfRangeSlotsReadZero) {
    profiler.begin(0);
    ManualTicks::advance_ms(10);
    for (std::int32_t slot : {-1, corekit::Profiler::slot_count}) {
        profiler.end(slot);
        EXPECT_EQ(profiler.last_ms(slot), 0.0);
        EXPECT_EQ(profiler.average_ms(slot), 0.0);
    }
}

TEST_F(ProfilerTest, ZeroFrequencyMeasuresNothing) {
    ManualTicks::frequency = 0;
    profiler.begin(7);
    ManualTicks::advance_ms(10);
    profiler.end(7);
    EXPECT_EQ(profiler.last_ms(7), 0.0);
    EXPECT_EQ(profiler.average_ms(7), 0.0);
}

// After 2^32 - 1 measurements the count holds still rather than wrapping to
// 0, which would divide by zero and leave the mean NaN from then on.
TEST(ProfSlot, MeanStaysFiniteAtTheCountLimit) {
    corekit::ProfSlot slot;
    slot.count = std::numeric_limits<std::uint32_t>::max();
    slot.average = 0.02;
    corekit::record_end(slot, 0.02);
    EXPECT_EQ(slot.count, std::numeric_limits<std::uint32_t>::max());
    EXPECT_DOUBLE_EQ(slot.average, 0.02);
    corekit::record_end(slot, 0.02);
    EXPECT_DOUBLE_EQ(slot.average, 0.02);
}

} // namespace
