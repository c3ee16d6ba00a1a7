// os_services_tests.cpp - the platform's critical section and performance
// counter, as the core services rely on them.
#include "lock_probe.h"
#include "os/critical_section.h"
#include "os/perf_counter.h"

#include <gtest/gtest.h>

namespace {

using corekit_test::held_elsewhere;

// As on Windows: the owner may enter again and must leave as often.
TEST(CriticalSection, OwnerReentersAndOthersWaitForTheLastLeave) {
    os::CriticalSection section;
    section.enter();
    ASSERT_TRUE(section.try_enter());
    EXPECT_TRUE(held_elsewhere(section));
    section.leave();
    EXPECT_TRUE(held_elsewhere(section));
    section.leave();
    EXPECT_FALSE(held_elsewhere(section));
}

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
