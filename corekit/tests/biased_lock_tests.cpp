// biased_lock_tests.cpp - the memory service's biased lock: the first
// thread enters by the bias, a second thread revokes it (waiting while the
// owner is inside), and afterwards every thread, the owner included, is
// kept out by the critical section. Also run under ThreadSanitizer, which
// sees the owner's release on leaving and the revoker's acquire, so any
// unsynchronised handover of the plain data below shows up as a report.
#include "lock_probe.h"
#include "memory/biased_lock.h"
#include "os/process_barrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using corekit::BiasedLock;
using Entry = BiasedLock::Entry;

// What the first enter gives: the bias wherever the system has the
// process-wide barrier that revoking needs.
Entry first_entry() { return os::process_barrier_available() ? Entry::biased : Entry::locked; }

Entry enter_on_other_thread(BiasedLock &lock) {
    Entry entry{};
    std::thread([&] {
        entry = lock.enter();
        lock.leave(entry);
    }).join();
    return entry;
}

TEST(BiasedLock, OwnerKeepsTheBiasUntilAnotherThreadEnters) {
    BiasedLock lock;
    for (int round = 0; round < 3; ++round) {
        const Entry entry = lock.enter();
        EXPECT_EQ(entry, first_entry()) << "round " << round;
        lock.leave(entry);
    }
    EXPECT_FALSE(corekit_test::held_elsewhere(lock));
    // The probe above revoked the bias; so does any later thread.
    EXPECT_EQ(enter_on_other_thread(lock), Entry::locked);
    const Entry after = lock.enter();
    EXPECT_EQ(after, Entry::locked);
    EXPECT_TRUE(corekit_test::held_elsewhere(lock));
    lock.leave(after);
}

TEST(BiasedLock, OwnerInsideByTheBiasKeepsOthersOut) {
    BiasedLock lock;
    const Entry entry = lock.enter();
    ASSERT_EQ(entry, first_entry());
    // Probed twice: a try that found the owner inside leaves the revocation
    // to be finished by the next thread, which must look again.
    EXPECT_TRUE(corekit_test::held_elsewhere(lock));
    EXPECT_TRUE(corekit_test::held_elsewhere(lock));
    lock.leave(entry);
    EXPECT_FALSE(corekit_test::held_elsewhere(lock));
}

// The revoking thread's wait, observed: each step is counted.
std::atomic<int> wait_steps{0};
void counted_wait_step() {
    wait_steps.fetch_add(1, std::memory_order_release);
    std::this_thread::yield();
}

TEST(BiasedLock, RevokerWaitsUntilTheOwnerLeaves) {
    BiasedLock lock(counted_wait_step);
    wait_steps = 0;
    int shared = 0; // plain data, handed from the owner to the revoker
    const Entry owner_entry = lock.enter();
    ASSERT_EQ(owner_entry, first_entry());
    if (owner_entry == Entry::locked)
        GTEST_SKIP() << "no process-wide barrier here: the lock is never biased";

    std::atomic<bool> revoker_inside{false};
    int seen_by_revoker = -1;
    std::thread revoker([&] {
        const Entry entry = lock.enter();
        revoker_inside = true;
        seen_by_revoker = shared;
        lock.leave(entry);
    });
    // Once the revoker is waiting, it has raised "revoked" and passed the
    // barrier, and still it must not get in.
    while (wait_steps.load(std::memory_order_acquire) == 0)
        std::this_thread::yield();
    EXPECT_FALSE(revoker_inside);
    shared = 42;
    lock.leave(owner_entry);
    revoker.join();
    EXPECT_TRUE(revoker_inside);
    EXPECT_EQ(seen_by_revoker, 42);
    EXPECT_EQ(enter_on_other_thread(lock), Entry::locked);
}

// Many threads hammer one plain counter. The owner claims the bias and
// counts alone first; the others start while it is still counting, so the
// bias is revoked in the middle of its run.
TEST(BiasedLock, ManyThreadsAfterRevocationLoseNoCount) {
    constexpr int thread_count = 4;
    constexpr int rounds = 50000;
    BiasedLock lock;
    long counter = 0;
    auto count = [&](int times) {
        for (int i = 0; i < times; ++i) {
            BiasedLock::Guard guard(lock);
            ++counter;
        }
    };
    count(rounds);
    std::vector<std::thread> others;
    for (int t = 0; t < thread_count; ++t)
        others.emplace_back(count, rounds);
    count(rounds);
    for (std::thread &other : others)
        other.join();
    EXPECT_EQ(counter, static_cast<long>(rounds) * (thread_count + 2));
    const Entry last = lock.enter();
    EXPECT_EQ(last, Entry::locked);
    lock.leave(last);
}

} // namespace
