// vm_bench.cpp - what the VM's per-frame walk and its flag lookups cost.
//
// VM_Think with many pending one-shot timers of which none is due, once per
// server frame; the alternative is a walk over the same due times in a
// std::vector<float>. The VM keeps the earliest due time, so this should cost
// a comparison, not a walk. VM_GetFlag over a full store, against a
// std::unordered_map lookup. Each pair runs side by side (side_by_side.h):
// the counters give both times per operation, and the ratios are printed
// after the table.
#include "../mapscript_common/quiet_host.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"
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

// Operations per block of the side-by-side runs, each block some tens of
// microseconds.
constexpr int think_block = 4096;
constexpr int walk_block = 8;
constexpr int lookup_block = 1024;

void think() { benchmark::DoNotOptimize(VM_Think()); }

// The alternative to the VM's timer list: the same due times in a vector,
// walked in full for those due at the clock.
class due_vector {
public:
    due_vector() {
        for (int i = 0; i < pending_timers; ++i)
            due.push_back(pending_vm::due_time(i));
    }
    void walk() const {
        int ready = 0;
        for (float d : due)
            ready += d <= now;
        benchmark::DoNotOptimize(ready);
        benchmark::ClobberMemory();
    }

private:
    std::vector<float> due;
    float now = 0.0f;
};

std::string flag_name(int i) { return "flag_" + std::to_string(i); }

// The names looked up, one after the other, round and round.
class flag_names {
public:
    flag_names() {
        for (int i = 0; i < stored_flags; ++i)
            names.push_back(flag_name(i));
    }
    const char *next() {
        const char *name = names[at].c_str();
        at = (at + 1) % names.size();
        return name;
    }

private:
    std::vector<std::string> names;
    size_t at = 0;
};

// The VM's flag store holding `stored_flags` flags while it lives.
class full_store {
public:
    full_store() {
        for (int i = 0; i < stored_flags; ++i)
            flag_set(flag_name(i).c_str(), i, 0);
    }
    ~full_store() { flag_clear(); }
    full_store(const full_store &) = delete;
    full_store &operator=(const full_store &) = delete;

    void lookup(flag_names &names) { benchmark::DoNotOptimize(VM_GetFlag(names.next())); }
};

// The alternative: the same flags in a hash map.
class hash_store {
public:
    hash_store() {
        for (int i = 0; i < stored_flags; ++i)
            store[flag_name(i)] = i;
    }
    void lookup(flag_names &names) {
        auto found = store.find(names.next());
        benchmark::DoNotOptimize(found == store.end() ? 0 : found->second);
    }

private:
    std::unordered_map<std::string, int32_t> store;
};

void BM_ThinkNothingDue(benchmark::State &state) {
    pending_vm setup;
    due_vector due;
    bench_ratio::side_by_side(state, bench_ratio::side{think_block, think},
                              bench_ratio::side{walk_block, [&due] { due.walk(); }});
}
BENCHMARK(BM_ThinkNothingDue);

void BM_GetFlag(benchmark::State &state) {
    full_store flags;
    hash_store store;
    flag_names vm_names, map_names;
    bench_ratio::side_by_side(state, bench_ratio::side{lookup_block, [&] { flags.lookup(vm_names); }},
                              bench_ratio::side{lookup_block, [&] { store.lookup(map_names); }});
}
BENCHMARK(BM_GetFlag);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(argc, argv,
                                        {
                                            {"VM_Think nothing due / vector walk", "BM_ThinkNothingDue"},
                                            {"VM_GetFlag / unordered_map lookup", "BM_GetFlag"},
                                        });
}
