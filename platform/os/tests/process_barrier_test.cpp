// process_barrier_test.cpp - the process-wide barrier: available on this
// system, and it orders a store before a load on another thread that has
// only a compiler barrier between them (the store-buffer test: without the
// barrier both threads may read the other's flag as still 0, which this
// test sees within a few hundred rounds when both cores are free). Also usable in a forked child.
#include "os/process_barrier.h"
#include "test_thread.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <thread>

namespace {

constexpr int rounds = 1000;
// The two threads spin this long for each other before yielding: they must
// run side by side for a missing barrier to show, yet a loaded machine
// must not stall them.
constexpr int spins_before_yield = 10000;

void wait_for(const std::atomic<int> &counter, int value) {
    for (int spin = 0; counter.load(std::memory_order_acquire) != value; ++spin)
        if (spin > spins_before_yield)
            std::this_thread::yield();
}

TEST(ProcessBarrier, SeparatesAStoreFromALoadOnAnotherThread) {
    ASSERT_TRUE(os::process_barrier_available());
    std::atomic<int> cheap_flag{0}, heavy_flag{0};
    std::atomic<int> started{0}, finished{0};
    int cheap_saw = 0;
    std::thread cheap([&] {
        for (int round = 1; round <= rounds; ++round) {
            wait_for(started, round);
            cheap_flag.store(1, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            cheap_saw = heavy_flag.load(std::memory_order_relaxed);
            finished.store(round, std::memory_order_release);
        }
    });
    int both_missed = 0;
    for (int round = 1; round <= rounds; ++round) {
        cheap_flag = 0;
        heavy_flag = 0;
        started.store(round, std::memory_order_release);
        heavy_flag.store(1, std::memory_order_relaxed);
        os::process_barrier();
        const int heavy_saw = cheap_flag.load(std::memory_order_relaxed);
        wait_for(finished, round);
        both_missed += cheap_saw == 0 && heavy_saw == 0;
    }
    os_test::join(cheap);
    EXPECT_EQ(both_missed, 0);
}

#if !defined(_WIN32)
TEST(ProcessBarrier, WorksInAForkedChild) {
    ASSERT_TRUE(os::process_barrier_available());
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Aborts if the child's barrier were refused.
        os::process_barrier();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

} // namespace
