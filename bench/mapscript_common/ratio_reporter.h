// ratio_reporter.h - the console table of the scripting benchmarks, followed
// by the ratio each side-by-side benchmark measured (side_by_side.h).
//
// Single runs on a shared machine carry other processes' load, so the
// program prints the median of the repetitions' ratios, with the lowest and
// highest beside it. Run with --benchmark_repetitions=N; the table then shows
// only the aggregates. The ratios are read from the single runs, which
// --benchmark_report_aggregates_only and --benchmark_display_aggregates_only
// leave out.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_ratio {

// One printed line: what is compared, and the benchmark that measured it.
struct comparison {
    const char *label;
    const char *benchmark;
};

class reporter : public benchmark::ConsoleReporter {
public:
    explicit reporter(std::vector<comparison> lines, const char *title = default_heading)
        : ConsoleReporter(OO_Tabular), comparisons(std::move(lines)), heading(title) {}

    static constexpr const char *default_heading =
        "ratios (VM / alternative, CPU time; median of the runs [lowest, highest]):";

    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            auto ratio = run.counters.find("ratio");
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && ratio != run.counters.end())
                ratios[run.benchmark_name()].push_back(ratio->second.value);
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
                shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%s\n", heading);
        for (const comparison &c : comparisons)
            print_ratio(c);
    }

private:
    void print_ratio(const comparison &c) {
        std::vector<double> found = ratios[c.benchmark];
        if (found.empty()) {
            std::printf("%-44s (no single runs)\n", c.label);
            return;
        }
        std::sort(found.begin(), found.end());
        size_t middle = found.size() / 2;
        double median = found.size() % 2 ? found[middle] : (found[middle - 1] + found[middle]) / 2;
        std::printf("%-44s %9.4f  [%.4f, %.4f]  %zu runs\n", c.label, median, found.front(), found.back(),
                    found.size());
    }

    std::vector<comparison> comparisons;
    const char *heading;
    std::map<std::string, std::vector<double>> ratios; // benchmark -> ratio of each run
};

// main() of a program whose side-by-side benchmarks print ratios.
inline int run_and_compare(int argc, char **argv, std::vector<comparison> lines,
                           const char *heading = reporter::default_heading) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    reporter out(std::move(lines), heading);
    benchmark::RunSpecifiedBenchmarks(&out);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_ratio
