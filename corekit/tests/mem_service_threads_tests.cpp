// mem_service_threads_tests.cpp - the memory service under many threads,
// once its lock is contended: allocator operations never overlap and none
// is lost, also while failing threads go through the error callback and
// back into the service. Also run under ThreadSanitizer, which reports
// any allocator call that is not ordered after the one before it.
#include "memory/biased_lock.h"
#include "memory/mem_allocator.h"
#include "memory/mem_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int thread_count = 6;
constexpr int rounds_per_thread = 5000;
// Every so many allocations fail, sending the thread into the callback.
constexpr long fail_every = 7;
constexpr std::uint32_t request = 48;

// Counts its calls in plain fields (a second thread inside is a data race
// and a lost count) and notes any call that began while another was
// running.
class OverlapCountingAllocator final : public corekit::MemAllocator {
public:
    MemAllocator *Self() override { return this; }
    void *Alloc(std::uint32_t size) override {
        const Inside inside(*this);
        ++allocs;
        return allocs % fail_every == 0 ? nullptr : std::calloc(size, 1);
    }
    void *Realloc(void *block, std::uint32_t size) override {
        const Inside inside(*this);
        ++reallocs;
        return std::realloc(block, size);
    }
    void Free(void *block) override {
        const Inside inside(*this);
        ++frees;
        std::free(block);
    }
    void Check() override {}

    long allocs = 0;
    long reallocs = 0;
    long frees = 0;
    std::atomic<int> overlaps{0};

private:
    class Inside {
    public:
        explicit Inside(OverlapCountingAllocator &a) : a_(a) {
            if (a_.inside_.fetch_add(1, std::memory_order_relaxed) != 0)
                a_.overlaps.fetch_add(1, std::memory_order_relaxed);
        }
        ~Inside() { a_.inside_.fetch_sub(1, std::memory_order_relaxed); }
        Inside(const Inside &) = delete;
        Inside &operator=(const Inside &) = delete;

    private:
        OverlapCountingAllocator &a_;
    };

    std::atomic<int> inside_{0};
};

// The callback uses the service itself, as the public header allows.
corekit::MemService *service_for_callback = nullptr;
std::atomic<long> callbacks{0};
void allocate_again(std::uint32_t size) {
    callbacks.fetch_add(1, std::memory_order_relaxed);
    service_for_callback->free(service_for_callback->realloc(nullptr, size));
}

TEST(MemServiceThreads, ContendedLockKeepsOperationsApartAndLosesNone) {
    OverlapCountingAllocator allocator;
    corekit::BiasedLock lock;
    corekit::MemService service(allocator, lock);
    service_for_callback = &service;
    service.set_alloc_error_fn(allocate_again);
    callbacks = 0;
    std::atomic<long> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < rounds_per_thread; ++round) {
                void *block = service.alloc(request);
                if (!block)
                    failures.fetch_add(1, std::memory_order_relaxed);
                service.free(block);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    service.set_alloc_error_fn(nullptr);

    constexpr long rounds = static_cast<long>(thread_count) * rounds_per_thread;
    EXPECT_EQ(allocator.overlaps.load(), 0);
    EXPECT_EQ(allocator.allocs, rounds);
    EXPECT_EQ(failures.load(), rounds / fail_every);
    EXPECT_EQ(callbacks.load(), failures.load());
    // One realloc per callback; a free per round and per callback.
    EXPECT_EQ(allocator.reallocs, callbacks.load());
    EXPECT_EQ(allocator.frees, rounds + callbacks.load());
}

} // namespace
