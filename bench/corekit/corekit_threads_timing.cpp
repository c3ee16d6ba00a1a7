// corekit_threads_timing.cpp - Mem_Alloc + Mem_Free of 64 bytes against
// calloc + free on 1, 2 and 4 threads, without Google Benchmark, so that
// the Windows build can time the shipped DLL under Wine as well.
//
//   corekit_threads_timing [--threads=1,2,4] [--rounds=9]
//
// Each round runs both sides in turn on every thread count: all threads
// start together at a barrier, each makes a fixed number of pairs, and the
// wall time until the last one is done, divided by all threads' pairs, is
// the time per pair. The line per thread count gives both sides' medians
// and the median of the rounds' ratios with the lowest and highest; the
// rounds alternate the sides, so drift of the machine hits both alike. The
// one-thread pairs run first, while the service's lock is still biased to
// the main thread: the first other thread to call revokes that for good.
#include "corekit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t block_size = 64;
// Pairs per thread and round: some milliseconds on one thread, long enough
// to swamp the threads' start, short enough for many rounds.
constexpr long pairs_per_thread = 200000;
constexpr int max_threads = 64;

// Keeps the compiler from dropping an allocation it can see is unused.
void *volatile sink;

void service_pairs() {
    for (long i = 0; i < pairs_per_thread; ++i) {
        void *block = Mem_Alloc(block_size);
        sink = block;
        Mem_Free(block);
    }
}

void heap_pairs() {
    for (long i = 0; i < pairs_per_thread; ++i) {
        void *block = std::calloc(block_size, 1);
        sink = block;
        std::free(block);
    }
}

// Nanoseconds per pair with `threads` threads running `pairs` at once; the
// calling thread is one of them.
double time_per_pair(int threads, void (*pairs)()) {
    std::atomic<int> waiting{threads};
    auto run = [&] {
        waiting.fetch_sub(1);
        while (waiting.load() > 0)
            std::this_thread::yield();
        pairs();
    };
    std::vector<std::thread> others;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 1; t < threads; ++t)
        others.emplace_back(run);
    run();
    for (std::thread &other : others)
        other.join();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / (static_cast<double>(pairs_per_thread) * threads);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "--name=1,2,4" as numbers from 1 to `most`; false when malformed.
bool parse_counts(const char *text, int most, std::vector<int> &counts) {
    counts.clear();
    while (*text) {
        char *end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end == text || n < 1 || n > most || (*end && *end != ','))
            return false;
        counts.push_back(static_cast<int>(n));
        text = *end ? end + 1 : end;
    }
    return !counts.empty();
}

} // namespace

int main(int argc, char **argv) {
    std::vector<int> thread_counts{1, 2, 4};
    std::vector<int> rounds{9};
    for (int i = 1; i < argc; ++i) {
        const bool ok = std::strncmp(argv[i], "--threads=", 10) == 0   ? parse_counts(argv[i] + 10, max_threads, thread_counts)
                        : std::strncmp(argv[i], "--rounds=", 9) == 0 ? parse_counts(argv[i] + 9, 1000, rounds)
                                                                     : false;
        if (!ok) {
            std::fprintf(stderr, "usage: %s [--threads=1,2,4] [--rounds=9]\n", argv[0]);
            return 1;
        }
    }
    std::sort(thread_counts.begin(), thread_counts.end());
    std::printf("Mem_Alloc+Mem_Free / calloc+free, %u bytes, wall time per pair (median of %d rounds):\n",
                static_cast<unsigned>(block_size), rounds[0]);
    for (int threads : thread_counts) {
        std::vector<double> service, heap, ratios;
        for (int round = 0; round < rounds[0]; ++round) {
            // Alternating which side goes first cancels a steady drift.
            const bool service_first = round % 2 == 0;
            const double a = time_per_pair(threads, service_first ? service_pairs : heap_pairs);
            const double b = time_per_pair(threads, service_first ? heap_pairs : service_pairs);
            service.push_back(service_first ? a : b);
            heap.push_back(service_first ? b : a);
            ratios.push_back(service.back() / heap.back());
        }
        std::printf("  %2d thread%s  %8.1f ns  %8.1f ns  ratio %6.2f  [%.2f, %.2f]\n", threads,
                    threads == 1 ? " " : "s", median(service), median(heap), median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    }
    return 0;
}
