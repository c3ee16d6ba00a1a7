// periodic_timer_test.cpp - the periodic timer calls on another thread until
// stopped, and never after stop() returned; it starts again after a stop.
#include "os/periodic_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<bool> other_thread{true};
    std::thread::id starter = std::this_thread::get_id();
};

void count(void *context) {
    auto *counter = static_cast<Counter *>(context);
    if (std::this_thread::get_id() == counter->starter)
        counter->other_thread = false;
    counter->calls.fetch_add(1);
}

// Waits for the calls rather than for a time: a loaded machine makes them
// late, never missing.
void wait_for_calls(const Counter &counter, int calls) {
    while (counter.calls.load() < calls)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(PeriodicTimer, CallsOnAnotherThreadUntilStoppedAndStartsAgain) {
    Counter counter;
    os::PeriodicTimer timer;
    EXPECT_FALSE(timer.running());
    timer.stop(); // not started: nothing to do
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(timer.start(count, &counter, 1));
        EXPECT_TRUE(timer.running());
        wait_for_calls(counter, counter.calls.load() + 3);
        timer.stop();
        EXPECT_FALSE(timer.running());
        int after_stop = counter.calls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(counter.calls.load(), after_stop) << "no call after stop() returned";
    }
    EXPECT_TRUE(counter.other_thread);
}

TEST(PeriodicTimer, DestructionStops) {
    Counter counter;
    {
        os::PeriodicTimer timer;
        ASSERT_TRUE(timer.start(count, &counter, 1));
        wait_for_calls(counter, 1);
    }
    int after = counter.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(counter.calls.load(), after);
}

} // namespace
