// ratio_reporter.h - the console table of the scripting benchmarks, followed
// by each VM benchmark's CPU time against its alternative's.
//
// The machine the benchmarks run on is shared, so single times carry other
// processes' load. Each repetition of a pair gives one ratio, and the median
// of those ratios is what the program prints, with the lowest and highest
// beside it. Run with --benchmark_repetitions=N (and, for pairs measured
// close together in time, --benchmark_enable_random_interleaving=true); the
// table then shows only the aggregates. The ratios need the single runs, so
// --benchmark_report_aggregates_only and --benchmark_display_aggregates_only
// leave them out.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_ratio {

// One printed ratio: subject's time divided by the baseline's.
struct comparison {
    const char *label;
    const char *subject;
    const char *baseline;
};

class reporter : public benchmark::ConsoleReporter {
public:
    explicit reporter(std::vector<comparison> pairs) : ConsoleReporter(OO_Tabular), comparisons(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()][run.repetition_index] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
                shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nratios (CPU time, median of the repetitions' ratios [lowest, highest]):\n");
        for (const comparison &c : comparisons)
            print_ratio(c);
    }

private:
    // Ratios of the repetitions both benchmarks ran, in ascending order.
    std::vector<double> ratios(const comparison &c) {
        std::vector<double> found;
        const auto &subject = times[c.subject];
        const auto &baseline = times[c.baseline];
        for (const auto &[repetition, time] : subject) {
            auto other = baseline.find(repetition);
            if (other != baseline.end() && other->second > 0)
                found.push_back(time / other->second);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    void print_ratio(const comparison &c) {
        std::vector<double> found = ratios(c);
        if (found.empty()) {
            std::printf("%-44s (no single runs of both)\n", c.label);
            return;
        }
        size_t middle = found.size() / 2;
        double median = found.size() % 2 ? found[middle] : (found[middle - 1] + found[middle]) / 2;
        std::printf("%-44s %9.4f  [%.4f, %.4f]  %zu runs\n", c.label, median, found.front(), found.back(),
                    found.size());
    }

    std::vector<comparison> comparisons;
    std::map<std::string, std::map<int64_t, double>> times; // benchmark, repetition -> CPU time
};

// main() of a program whose benchmarks are compared in pairs.
inline int run_and_compare(int argc, char **argv, std::vector<comparison> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    reporter out(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&out);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_ratio
