// vm_bench.cpp - what the VM's per-frame walk and its flag lookups cost.
//
// VM_Think with many pending one-shot timers of which none is due, once per
// server frame; the alternative is a walk over the same due times in a
// std::vector<float>. The VM keeps the earliest due time, so this should cost
// a comparison, not a walk. VM_GetFlag over a full store, against a
// std::unordered_map lookup. Each pair runs in the same process and the
// ratios are printed after the table.
#include "../mapscript_common/quiet_host.h"
#include "../mapscript_common/ratio_reporter.h"
#include "gameflags/flag_store.h"
#include "mapscript.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Sizes the issue asks about: a busy level's pending timers, a long
// campaign's flags.
constexpr int pending_timers = 10000;
constexpr int stored_flags = 1000;

// A VM with a table, a clock at 0 and `pending_timers` timers due later.
class pending_vm {
public:
    pending_vm() {
        vm_process_attach();
        table = bench_host::quiet_table();
        VM_GiveFuncPtrs(&table, &globals);
        for (int i = 0; i < pending_timers; ++i)
            add_timer("later", due_time(i));
    }
    ~pending_vm() {
        drop_timers();
        vm_process_detach();
    }
    static float due_time(int i) { return 1.0f + static_cast<float>(i % 997); }

private:
    ms_host_table table{};
    ms_globals globals{};
};

void BM_ThinkNothingDue(benchmark::State &state) {
    pending_vm setup;
    for (auto _ : state)
        benchmark::DoNotOptimize(VM_Think());
}
BENCHMARK(BM_ThinkNothingDue);

void BM_VectorNothingDue(benchmark::State &state) {
    std::vector<float> due;
    for (int i = 0; i < pending_timers; ++i)
        due.push_back(pending_vm::due_time(i));
    float now = 0.0f;
    for (auto _ : state) {
        int ready = 0;
        for (float d : due)
            ready += d <= now;
        benchmark::DoNotOptimize(ready);
        benchmark::ClobberMemory();
    }
    state.counters["per_record"] = benchmark::Counter(static_cast<double>(state.iterations()) * pending_timers,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VectorNothingDue);

std::string flag_name(int i) { return "flag_" + std::to_string(i); }

void BM_GetFlag(benchmark::State &state) {
    for (int i = 0; i < stored_flags; ++i)
        flag_set(flag_name(i).c_str(), i, 0);
    std::vector<std::string> names;
    for (int i = 0; i < stored_flags; ++i)
        names.push_back(flag_name(i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VM_GetFlag(names[next].c_str()));
        next = (next + 1) % names.size();
    }
    flag_clear();
}
BENCHMARK(BM_GetFlag);

void BM_HashMapFlag(benchmark::State &state) {
    std::unordered_map<std::string, int32_t> store;
    std::vector<std::string> names;
    for (int i = 0; i < stored_flags; ++i) {
        store[flag_name(i)] = i;
        names.push_back(flag_name(i));
    }
    size_t next = 0;
    for (auto _ : state) {
        auto found = store.find(names[next].c_str());
        benchmark::DoNotOptimize(found == store.end() ? 0 : found->second);
        next = (next + 1) % names.size();
    }
}
BENCHMARK(BM_HashMapFlag);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(argc, argv,
                                        {
                                            {"VM_Think nothing due / vector walk", "BM_ThinkNothingDue",
                                             "BM_VectorNothingDue"},
                                            {"VM_GetFlag / unordered_map lookup", "BM_GetFlag", "BM_HashMapFlag"},
                                        });
}
