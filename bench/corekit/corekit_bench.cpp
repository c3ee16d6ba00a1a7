// corekit_bench.cpp - what the core services cost over what they wrap.
//
//   Mem_Alloc + Mem_Free of 64 bytes against calloc + free: on one thread
//   while the process has no other (the C library then skips its own
//   locking; the service's lock is biased to this thread, the first to
//   call it), on one thread while an idle second thread exists (the C
//   library locks; the service keeps its bias, as the idle thread never
//   calls), and on n threads at once for each n > 1 of --threads (the
//   first of them revokes the bias for good: the service's one critical
//   section against the C library's per-thread arenas);
//   Prof_Begin + Prof_End against two bare readings of the performance
//   counter that the profiler reads.
//
//   --threads=1,2,4 (the default) names the thread counts of the memory
//   pairs; 1 stands for the two single-thread pairs.
//
// The service is the shipped library (plugins/corekit.so), linked as the
// modules that use it link it. All pairs run in the same process; the
// ratios at the end divide the service's time per pair by the
// alternative's. Each benchmark is repeated and its fastest repetition
// counts, so that other load on the machine (which only ever adds time)
// disturbs the ratios as little as possible. Single-threaded pairs compare
// CPU time, the threaded pairs wall time per pair (all threads' pairs
// together).
#include "corekit.h"
#include "os/perf_counter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t block_size = 64;
constexpr int repetitions = 7;

void mem_alloc_free(benchmark::State &state) {
    for (auto _ : state) {
        void *block = Mem_Alloc(block_size);
        benchmark::DoNotOptimize(block);
        Mem_Free(block);
    }
}

void calloc_free(benchmark::State &state) {
    for (auto _ : state) {
        void *block = std::calloc(block_size, 1);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}

void prof_begin_end(benchmark::State &state) {
    for (auto _ : state) {
        Prof_Begin(0);
        Prof_End(0);
    }
}

void two_counter_readings(benchmark::State &state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(os::perf_counter());
        benchmark::DoNotOptimize(os::perf_counter());
    }
}

// Waits, doing nothing, until asked to stop.
void idle(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait(lock, stop, [] { return false; });
}

// Present while a "bystander" benchmark runs, so the process is not
// single-threaded then.
std::optional<std::jthread> bystander;
void start_bystander(const benchmark::State &) { bystander.emplace(idle); }
void stop_bystander(const benchmark::State &) { bystander.reset(); }

struct Comparison {
    std::string label;
    std::string subject;
    std::string baseline;
    double target; // 0: reported only
};

double fastest(const std::vector<double> &times) { return *std::min_element(times.begin(), times.end()); }

// Registers one benchmark. Single-threaded ones are timed in CPU time, which
// other processes on the machine disturb far less than wall time; threaded
// ones in wall time, because waiting for a lock costs wall time but little
// CPU time.
benchmark::internal::Benchmark *register_timed(const char *name, void (*body)(benchmark::State &), int threads) {
    benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name, body);
    if (threads > 1)
        b->UseRealTime();
    return b->Threads(threads)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", fastest);
}

// The name that the results of register_timed(name, ..., threads) carry.
std::string result_name(const char *name, int threads) {
    return std::string(name) + "/repeats:" + std::to_string(repetitions) + (threads > 1 ? "/real_time" : "") +
           "/threads:" + std::to_string(threads);
}

std::string add(const char *name, void (*body)(benchmark::State &), int threads) {
    register_timed(name, body, threads);
    return result_name(name, threads);
}

std::string add_with_bystander(const char *name, void (*body)(benchmark::State &)) {
    register_timed(name, body, 1)->Setup(start_bystander)->Teardown(stop_bystander);
    return result_name(name, 1);
}

// Prints the usual table and keeps each benchmark's fastest time per pair.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the output usually goes to a log.
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                times_[run.run_name.str()] =
                    run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }

    void print_ratios(const std::vector<Comparison> &comparisons) const {
        std::printf("\nratios (service / alternative, fastest time per pair):\n");
        for (const Comparison &c : comparisons)
            print_ratio(c);
    }

private:
    void print_ratio(const Comparison &c) const {
        const auto subject = times_.find(c.subject);
        const auto baseline = times_.find(c.baseline);
        if (subject == times_.end() || baseline == times_.end() || baseline->second <= 0) {
            std::printf("  %-56s not measured\n", c.label.c_str());
            return;
        }
        const double ratio = subject->second / baseline->second;
        if (c.target > 0)
            std::printf("  %-56s %6.2f  (target %.1f or less)\n", c.label.c_str(), ratio, c.target);
        else
            std::printf("  %-56s %6.2f\n", c.label.c_str(), ratio);
    }

    std::map<std::string, double> times_;
};

// The thread counts of --threads=N[,N...], removed from the arguments so
// that Google Benchmark does not see it; empty when the list is malformed.
std::vector<int> take_thread_counts(int &argc, char **argv) {
    constexpr char flag[] = "--threads=";
    constexpr int max_threads = 64;
    std::vector<int> counts{1, 2, 4};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, sizeof flag - 1) != 0)
            continue;
        counts.clear();
        for (const char *p = argv[i] + sizeof flag - 1; *p;) {
            char *end = nullptr;
            const long n = std::strtol(p, &end, 10);
            if (end == p || n < 1 || n > max_threads || (*end && *end != ','))
                return {};
            counts.push_back(static_cast<int>(n));
            p = *end ? end + 1 : end;
        }
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        --i;
    }
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<int> thread_counts = take_thread_counts(argc, argv);
    if (thread_counts.empty()) {
        std::fprintf(stderr, "--threads wants thread counts from 1 to 64, as in --threads=1,2,4\n");
        return 1;
    }
    // Targets for the single-threaded pairs and for four threads; the others
    // show the cost once the C library locks as well, and under other
    // contention, and have none.
    // Registration order is run order: the single-threaded pair must run
    // before any thread exists, or the C library would be locking too, and
    // the threaded pairs last among the service's, as they end the bias.
    constexpr double mem_target = 1.5;
    constexpr double mem_four_threads_target = 6;
    constexpr double prof_target = 1.3;
    std::vector<Comparison> comparisons;
    if (thread_counts.front() == 1) {
        comparisons.push_back({"Mem_Alloc+Mem_Free / calloc+free, 1 thread", add("Mem_Alloc+Mem_Free", mem_alloc_free, 1),
                               add("calloc+free", calloc_free, 1), mem_target});
        comparisons.push_back({"Mem_Alloc+Mem_Free / calloc+free, 1 thread + idle one",
                               add_with_bystander("Mem_Alloc+Mem_Free/bystander", mem_alloc_free),
                               add_with_bystander("calloc+free/bystander", calloc_free), 0});
    }
    for (int threads : thread_counts) {
        if (threads == 1)
            continue;
        comparisons.push_back({"Mem_Alloc+Mem_Free / calloc+free, " + std::to_string(threads) + " threads",
                               add("Mem_Alloc+Mem_Free", mem_alloc_free, threads),
                               add("calloc+free", calloc_free, threads), threads == 4 ? mem_four_threads_target : 0});
    }
    comparisons.push_back({"Prof_Begin+Prof_End / two counter readings", add("Prof_Begin+Prof_End", prof_begin_end, 1),
                           add("two counter readings", two_counter_readings, 1), prof_target});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(comparisons);
    benchmark::Shutdown();
    return 0;
}
