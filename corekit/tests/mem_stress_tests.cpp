// mem_stress_tests.cpp - many threads through the exports at once: workers
// allocate, resize, fill, check and free blocks and time their rounds on
// their own profiler slots, while another thread keeps replacing the
// callbacks. Built under ThreadSanitizer in CI, where any unsynchronised
// access in the service shows up as a report.
#include "corekit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int worker_count = 4;
constexpr int rounds_per_worker = 20000;
// Every so many rounds a worker releases its block by resizing it to 0,
// which reaches whichever error callback is installed at that moment.
constexpr int zero_resize_every = 8;
// Sizes cycle below this, crossing the heap's small-block size classes.
constexpr std::uint32_t size_span = 700;

std::atomic<int> reports_a{0};
std::atomic<int> reports_b{0};
void report_a(std::uint32_t) { reports_a.fetch_add(1, std::memory_order_relaxed); }
void report_b(std::uint32_t) { reports_b.fetch_add(1, std::memory_order_relaxed); }
void notify(std::uint32_t) {}

bool all_bytes_are(const unsigned char *bytes, std::uint32_t size, unsigned char value) {
    return std::all_of(bytes, bytes + size, [value](unsigned char b) { return b == value; });
}

struct WorkerResult {
    int damaged_blocks = 0;
    int failed_requests = 0;
    int zero_resizes = 0;
};

// One round: a fresh zeroed block, filled, resized with its contents kept.
void run_round(int worker, int round, WorkerResult &result) {
    const auto fill = static_cast<unsigned char>(worker + 1);
    const std::uint32_t size = static_cast<std::uint32_t>(round * 37 + worker * 101) % size_span;
    const std::uint32_t new_size = static_cast<std::uint32_t>(round * 53 + worker * 13) % size_span + 1;
    auto *block = static_cast<unsigned char *>(Mem_Alloc(size));
    if (!block) {
        ++result.failed_requests;
        return;
    }
    result.damaged_blocks += !all_bytes_are(block, size, 0);
    std::memset(block, fill, size);
    auto *resized = static_cast<unsigned char *>(Mem_Realloc(block, new_size));
    if (!resized) {
        ++result.failed_requests;
        Mem_Free(block);
        return;
    }
    result.damaged_blocks += !all_bytes_are(resized, std::min(size, new_size), fill);
    Mem_Check();
    if (round % zero_resize_every == 0) {
        ++result.zero_resizes;
        Mem_Realloc(resized, 0);
        return;
    }
    Mem_Free(resized);
}

void run_worker(int worker, WorkerResult &result) {
    for (int round = 0; round < rounds_per_worker; ++round) {
        Prof_Begin(worker);
        run_round(worker, round, result);
        Prof_End(worker);
    }
}

void replace_callbacks_until(const std::atomic<bool> &done) {
    const MemAllocErrorFn choices[] = {report_a, report_b, nullptr};
    for (unsigned turn = 0; !done.load(std::memory_order_acquire); ++turn) {
        Mem_SetAllocErrorFn(choices[turn % std::size(choices)]);
        Mem_SetNotifyFn(turn % 2 ? notify : nullptr);
        std::this_thread::yield();
    }
}

TEST(MemStress, ConcurrentUseKeepsBlocksIntact) {
    Prof_Init();
    std::vector<WorkerResult> results(worker_count);
    std::atomic<bool> done{false};
    std::thread replacer(replace_callbacks_until, std::cref(done));
    std::vector<std::thread> workers;
    for (int worker = 0; worker < worker_count; ++worker)
        workers.emplace_back(run_worker, worker, std::ref(results[static_cast<std::size_t>(worker)]));
    for (std::thread &worker : workers)
        worker.join();
    done.store(true, std::memory_order_release);
    replacer.join();
    Mem_SetAllocErrorFn(nullptr);
    Mem_SetNotifyFn(nullptr);

    int zero_resizes = 0;
    for (int worker = 0; worker < worker_count; ++worker) {
        const WorkerResult &r = results[static_cast<std::size_t>(worker)];
        EXPECT_EQ(r.damaged_blocks, 0) << "worker " << worker;
        EXPECT_EQ(r.failed_requests, 0) << "worker " << worker;
        EXPECT_GE(Prof_GetAverageMS(worker), 0.0) << "worker " << worker;
        zero_resizes += r.zero_resizes;
    }
    // Only resizes to 0 fail, and each reaches at most one callback.
    EXPECT_LE(reports_a.load() + reports_b.load(), zero_resizes);
}

} // namespace
