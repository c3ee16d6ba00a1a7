// side_by_side.h - one benchmark that times a VM operation and its plainest
// alternative in turn, in short blocks, so that both see the same machine:
// frequency changes and other processes on the shared build machine hit both
// alike. Each side is timed on the thread's own CPU clock, so time spent
// while another process runs counts against neither.
//
// The counters give nanoseconds per operation of each side and their ratio
// (VM / alternative); ratio_reporter.h prints the median ratio of the
// repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace bench_ratio {

inline double thread_cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// One side: `operation` run `operations` times in a block. Blocks should
// last tens of microseconds: long enough for the clock, short enough that
// both sides share the machine's state.
template <typename Operation>
struct side {
    int operations;
    Operation operation;

    void prepare() {}
    void run_block() {
        for (int i = 0; i < operations; ++i)
            operation();
    }
};

// A side whose blocks need the host to set something up first: a console
// variable switched, a debugger client attached. `prepare` runs before each
// of its blocks, outside the time.
template <typename Prepare, typename Operation>
struct prepared_side {
    Prepare prepare_block;
    int operations;
    Operation operation;

    void prepare() { prepare_block(); }
    void run_block() {
        for (int i = 0; i < operations; ++i)
            operation();
    }
};

template <typename Subject, typename Baseline>
void side_by_side(benchmark::State &state, Subject subject, Baseline baseline) {
    double subject_ns = 0, baseline_ns = 0;
    for (auto _ : state) {
        subject.prepare();
        const double start = thread_cpu_ns();
        subject.run_block();
        subject_ns += thread_cpu_ns() - start;
        baseline.prepare();
        const double middle = thread_cpu_ns();
        baseline.run_block();
        baseline_ns += thread_cpu_ns() - middle;
    }
    const double blocks = static_cast<double>(state.iterations());
    subject_ns /= blocks * subject.operations;
    baseline_ns /= blocks * baseline.operations;
    state.counters["vm_ns"] = subject_ns;
    state.counters["alt_ns"] = baseline_ns;
    state.counters["ratio"] = baseline_ns > 0 ? subject_ns / baseline_ns : 0;
}

} // namespace bench_ratio
