// profiler_tests.cpp - the profiler and its clock on a hand-driven tick
// source, so durations are exact.
#include "profiler/prof_slot.h"
#include "profiler/profiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

// A nanosecond counter, like the platform's: its period 1e-9 has no exact
// double, so a clock that multiplied by it instead of dividing by the
// frequency would be off in the last places (30 ms read as 30.000000000000004).
constexpr std::int64_t ticks_per_second = 1'000'000'000;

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

// A fresh clock and profiler per case, so each case starts at time 0.
class ProfilerTest : public ::testing::Test {
protected:
    // A slot that the scripted cases leave alone.
    static constexpr std::int32_t origin_slot = 18;

    void SetUp() override { restart(); }

    // Sets time back, and gives a new clock and profiler.
    void restart(std::int64_t frequency = ticks_per_second) {
        // Far from 0, so an origin that was not subtracted would show.
        ManualTicks::now = 5'000'000;
        ManualTicks::frequency = frequency;
        ManualTicks::frequency_queries = 0;
        clock.emplace(corekit::TickSource{ManualTicks::read_frequency, ManualTicks::read_ticks});
        profiler.emplace(*clock);
        // The first reading fixes the clock's origin here.
        profiler->begin(origin_slot);
    }

    std::optional<corekit::ProfClock> clock;
    std::optional<corekit::Profiler> profiler;
};

TEST_F(ProfilerTest, StartsAtZero) {
    for (std::int32_t slot = 0; slot < corekit::Profiler::slot_count; ++slot) {
        EXPECT_EQ(profiler->last_ms(slot), 0.0);
        EXPECT_EQ(profiler->average_ms(slot), 0.0);
    }
}

enum class Act { begin, end, init, wait };

struct Step {
    Act act;
    std::int64_t ms = 0; // for wait
};

struct Script {
    const char *name;
    std::vector<Step> steps;
    double last_ms;
    double average_ms;
};

const Step B{Act::begin}, E{Act::end}, I{Act::init};
Step W(std::int64_t ms) { return {Act::wait, ms}; }

// Each script runs on one slot; time between sections counts nowhere. The
// expected values are exact: readings are tick differences divided by the
// frequency, both as doubles.
const Script scripts[] = {
    {"three measurements", {B, W(10), E, W(7), B, W(20), E, W(7), B, W(30), E}, 30.0, 20.0},
    {"end without begin measures from the origin", {W(250), E}, 250.0, 250.0},
    {"repeated ends measure from the same begin", {B, W(10), E, W(20), E}, 30.0, 20.0},
    // (0.020 - 0.025) * 1000 in doubles.
    {"last is negative between begin and end", {B, W(10), E, W(5), B}, -4.999999999999999, 10.0},
    {"init clears the slot but keeps the origin", {B, W(300), E, I, W(100), E}, 400.0, 400.0},
};

TEST_F(ProfilerTest, ScriptedMeasurements) {
    constexpr std::int32_t slot = 4;
    for (const Script &script : scripts) {
        SCOPED_TRACE(script.name);
        restart();
        for (const Step &step : script.steps) {
            switch (step.act) {
            case Act::begin: profiler->begin(slot); break;
            case Act::end: profiler->end(slot); break;
            case Act::init: profiler->init(); break;
            case Act::wait: ManualTicks::advance_ms(step.ms); break;
            }
        }
        EXPECT_EQ(profiler->last_ms(slot), script.last_ms);
        EXPECT_EQ(profiler->average_ms(slot), script.average_ms);
        EXPECT_EQ(ManualTicks::frequency_queries, 1);
    }
}

// The measurement written out as plain arithmetic on doubles, each value
// computed at the moment of its call.
struct ReferenceSlot {
    double begin = 0.0, end = 0.0, average = 0.0;
    std::uint32_t count = 0;
};

// Long random runs against the reference, for counters of several
// frequencies (a nanosecond clock, a typical Windows counter, the ACPI
// timer): every result must be the very same double, not a near one.
TEST_F(ProfilerTest, RandomRunsMatchTheArithmeticBitForBit) {
    constexpr std::int32_t slot = 2;
    const std::int64_t frequencies[] = {ticks_per_second, 10'000'000, 3'579'545};
    std::mt19937_64 random(20261215);
    for (const std::int64_t frequency : frequencies) {
        SCOPED_TRACE(frequency);
        restart(frequency);
        const std::int64_t origin = ManualTicks::now;
        auto reading = [&] {
            return static_cast<double>(ManualTicks::now - origin) / static_cast<double>(frequency);
        };
        ReferenceSlot expected;
        for (int step = 0; step < 5000; ++step) {
            ManualTicks::now += static_cast<std::int64_t>(random() % 50'000'000);
            switch (random() % 8) {
            case 0: case 1: case 2:
                profiler->begin(slot);
                expected.begin = reading();
                break;
            case 3: case 4: case 5: case 6: {
                profiler->end(slot);
                const double t = reading();
                expected.end = t;
                const double n = expected.count++;
                expected.average = ((t - expected.begin) + n * expected.average) / (n + 1.0);
                break;
            }
            default:
                profiler->init();
                expected = {};
            }
            ASSERT_EQ(profiler->last_ms(slot), (expected.end - expected.begin) * 1000.0) << "step " << step;
            ASSERT_EQ(profiler->average_ms(slot), expected.average * 1000.0) << "step " << step;
        }
    }
}

// With no usable frequency every reading is 0, whatever the counter does.
TEST(ProfClock, ZeroFrequencyMeasuresNothing) {
    ManualTicks::now = 5'000'000;
    ManualTicks::frequency = 0;
    corekit::ProfClock clock{{ManualTicks::read_frequency, ManualTicks::read_ticks}};
    corekit::Profiler profiler{clock};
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
    slot.mean_sum = 0.02;
    corekit::record_end(slot, 0.02, 0.0);
    EXPECT_EQ(slot.count, std::numeric_limits<std::uint32_t>::max());
    EXPECT_DOUBLE_EQ(corekit::mean_duration(slot), 0.02);
    corekit::record_end(slot, 0.02, 0.0);
    EXPECT_DOUBLE_EQ(corekit::mean_duration(slot), 0.02);
}

} // namespace
