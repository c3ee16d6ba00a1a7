// perf_counter_test.cpp - the platform's performance counter: never runs
// backwards, and its frequency is nonzero and fixed.
#include "os/perf_counter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(PerfCounter, RunsForwardAtAFixedNonZeroFrequency) {
    const std::int64_t frequency = os::perf_counter_frequency();
    EXPECT_GT(frequency, 0);
    std::int64_t previous = os::perf_counter();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = os::perf_counter();
        ASSERT_GE(now, previous);
        previous = now;
    }
    EXPECT_EQ(os::perf_counter_frequency(), frequency);
}

} // namespace
