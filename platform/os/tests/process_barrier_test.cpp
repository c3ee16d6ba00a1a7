// process_barrier_test.cpp - the process-wide barrier: available on this
// system, and it orders a store before a load on another thread that has
// only a compiler barrier between them (the store-buffer test: without the
// barrier both threads may read the other's flag as still 0). Also usable
// in a forked child.
#include "os/process_barrier.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <thread>

namespace {

constexpr int rounds = 2000;

TEST(ProcessBarrier, SeparatesAStoreFromALoadOnAnotherThread) {
    ASSERT_TRUE(os::process_barrier_available());
    std::atomic<int> cheap_flag{0}, heavy_flag{0};
    int cheap_saw = 0, heavy_saw = 0;
    std::barrier<> rendezvous(2);
    std::thread cheap([&] {
        for (int round = 0; round < rounds; ++round) {
            rendezvous.arrive_and_wait();
            cheap_flag.store(1, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            cheap_saw = heavy_flag.load(std::memory_order_relaxed);
            rendezvous.arrive_and_wait();
        }
    });
    int both_missed = 0;
    for (int round = 0; round < rounds; ++round) {
        cheap_flag = 0;
        heavy_flag = 0;
        rendezvous.arrive_and_wait();
        heavy_flag.store(1, std::memory_order_relaxed);
        os::process_barrier();
        heavy_saw = cheap_flag.load(std::memory_order_relaxed);
        rendezvous.arrive_and_wait();
        both_missed += cheap_saw == 0 && heavy_saw == 0;
    }
    cheap.join();
    EXPECT_EQ(both_missed, 0);
}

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

} // namespace
