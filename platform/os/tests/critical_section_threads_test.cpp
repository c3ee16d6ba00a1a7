// critical_section_threads_test.cpp - the critical section under many
// threads, for each way a waiter can wait: sleeping at once (spin count 0),
// one look, and many looks. Every entry checks that it is alone inside and
// bumps a plain counter; a lost count or a second thread inside is the
// fault. Also run under ThreadSanitizer, which reports any entry that is not
// ordered after the previous owner's leave.
#include "os/critical_section.h"
#include "test_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int thread_count = 6;
constexpr int rounds_per_thread = 20000;
// Spin counts that reach the three waits: sleep at once, one look then
// sleep, and so many looks that sleeping is rare.
constexpr unsigned spin_counts[] = {0, 1, 4000};

// Shared by the threads of one run; `inside` tells a second thread inside.
struct Shared {
    explicit Shared(unsigned spin_count) : section(spin_count) {}
    os::CriticalSection section;
    std::atomic<int> inside{0};
    long counter = 0;
    int overlaps = 0;
};

// One entry's work: alone inside, the plain counter bumped, once through a
// reentry on some rounds (the owner must leave as often as it entered).
void one_round(Shared &shared, int round) {
    shared.section.enter();
    if (shared.inside.fetch_add(1, std::memory_order_relaxed) != 0)
        ++shared.overlaps;
    if (round % 3 == 0) {
        shared.section.enter();
        ++shared.counter;
        shared.section.leave();
    } else if (round % 3 == 1 && shared.section.try_enter()) {
        ++shared.counter;
        shared.section.leave();
    } else {
        ++shared.counter;
    }
    shared.inside.fetch_sub(1, std::memory_order_relaxed);
    shared.section.leave();
}

TEST(CriticalSectionThreads, EveryWaitKeepsOneThreadInsideAndLosesNoCount) {
    for (unsigned spin_count : spin_counts) {
        SCOPED_TRACE(testing::Message() << "spin count " << spin_count);
        Shared shared(spin_count);
        std::vector<std::thread> threads;
        for (int t = 0; t < thread_count; ++t)
            threads.emplace_back([&shared] {
                for (int round = 0; round < rounds_per_thread; ++round)
                    one_round(shared, round);
            });
        os_test::join_all(threads);
        EXPECT_EQ(shared.overlaps, 0);
        EXPECT_EQ(shared.counter, static_cast<long>(thread_count) * rounds_per_thread);
        EXPECT_TRUE(shared.section.try_enter());
        shared.section.leave();
    }
}

// Waiters that find the section held for long enough to give up looking and
// sleep must be woken by the owner's last leave, not its first: the owner
// holds it twice while they queue up. A missing wake-up hangs the test.
TEST(CriticalSectionThreads, SleepersAreWokenByTheOwnersLastLeave) {
    for (unsigned spin_count : spin_counts) {
        SCOPED_TRACE(testing::Message() << "spin count " << spin_count);
        os::CriticalSection section(spin_count);
        std::atomic<int> arrived{0};
        std::atomic<int> entered{0};
        section.enter();
        section.enter();
        std::vector<std::thread> waiters;
        for (int t = 0; t < thread_count; ++t)
            waiters.emplace_back([&] {
                arrived.fetch_add(1);
                section.enter();
                entered.fetch_add(1);
                section.leave();
            });
        while (arrived.load() < thread_count)
            std::this_thread::yield();
        section.leave();
        // Still owned once: nobody may be in yet.
        EXPECT_EQ(entered.load(), 0);
        section.leave();
        os_test::join_all(waiters);
        EXPECT_EQ(entered.load(), thread_count);
    }
}

} // namespace
