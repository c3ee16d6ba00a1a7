// vm_bench.cpp - what the VM's per-frame walk and its flag lookups cost,
// measured on the shipped plug-in (build/plugins/mapscript.so, loaded by
// path as the game server loads it; loaded_plugin.h).
//
// VM_Think with many pending one-shot timers of which none is due, once per
// server frame; the alternative is a walk over the same due times in a
// std::vector<float>. The VM keeps the earliest due time, so this should cost
// a comparison, not a walk. VM_GetFlag over a full store, against a
// std::unordered_map lookup. Each pair runs side by side (side_by_side.h):
// the counters give both times per operation, and the ratios are printed
// after the table.
//
// The timers and flags are made by the script, through CallFunction and
// flags.SetInteger, after the script's load (a load drops the timers). The
// host's clock stays at 0, so nothing ever comes due. Before timing, the
// program checks through the save exports that the plug-in holds them all:
// a think over an empty list would be a ratio of nothing.
#include "../mapscript_common/loaded_plugin.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Sizes the issue asks about: a busy level's pending timers, a long
// campaign's flags.
constexpr int pending_timers = 10000;
constexpr int stored_flags = 1000;

// Due times of 1 to 997 seconds: at or above the smallest delay the script
// API makes a timer of (a lower one calls at once), and the same times the
// vector side walks (due_time below). The text outlives the plug-in, as
// loaded_plugin asks.
const std::string script = "function later() end\n"
                           "function setup()\n"
                           "  for i = 0, " +
                           std::to_string(pending_timers - 1) +
                           " do CallFunction('later', 1 + i % 997) end\n"
                           "  for i = 0, " +
                           std::to_string(stored_flags - 1) +
                           " do flags.SetInteger('flag_' .. i, i) end\n"
                           "end\n";

float due_time(int i) { return 1.0f + static_cast<float>(i % 997); }

std::string flag_name(int i) { return "flag_" + std::to_string(i); }

// What the plug-in holds after the setup; ends the program when it is not
// all there.
void check_setup(bench_host::loaded_plugin &vm) {
    int32_t timers = 0, flags = 0;
    vm.export_named<decltype(&VM_Save_Begin)>("VM_Save_Begin")(nullptr, &timers, &flags);
    vm.export_named<decltype(&VM_Save_End)>("VM_Save_End")();
    const int32_t last = vm.export_named<decltype(&VM_GetFlag)>("VM_GetFlag")(flag_name(stored_flags - 1).c_str());
    if (bench_host::console_seen.prints != 0 || timers != pending_timers || flags != stored_flags ||
        last != stored_flags - 1) {
        std::fprintf(stderr,
                     "the script's setup did not make the data: %d timers (want %d), %d flags (want %d), "
                     "flag_%d = %d; console: %s\n",
                     timers, pending_timers, flags, stored_flags, stored_flags - 1, last,
                     bench_host::console_seen.prints ? bench_host::console_seen.first : "(nothing)");
        std::exit(1);
    }
}

// The shipped plug-in with `pending_timers` timers due later and
// `stored_flags` flags. It stays loaded to the end, as the game server
// keeps it; nothing comes due, so the data stays for every benchmark.
bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = [] {
        ms_host_table host = bench_host::quiet_table();
        host.con_printf = bench_host::counting_printf;
        auto *vm = new bench_host::loaded_plugin(script.c_str(), host);
        vm->call("setup");
        check_setup(*vm);
        return vm;
    }();
    return *p;
}

// Operations per block of the side-by-side runs, each block some tens of
// microseconds.
constexpr int think_block = 4096;
constexpr int walk_block = 8;
constexpr int lookup_block = 1024;

// The alternative to the VM's timer list: the same due times in a vector,
// walked in full for those due at the clock.
class due_vector {
public:
    due_vector() {
        for (int i = 0; i < pending_timers; ++i)
            due.push_back(due_time(i));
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
    bench_host::loaded_plugin *vm = &plugin();
    due_vector due;
    bench_ratio::side_by_side(state, bench_ratio::side{think_block, [vm] { benchmark::DoNotOptimize(vm->think()); }},
                              bench_ratio::side{walk_block, [&due] { due.walk(); }});
}
BENCHMARK(BM_ThinkNothingDue);

void BM_GetFlag(benchmark::State &state) {
    auto get_flag = plugin().export_named<decltype(&VM_GetFlag)>("VM_GetFlag");
    hash_store store;
    flag_names vm_names, map_names;
    bench_ratio::side_by_side(
        state, bench_ratio::side{lookup_block, [&] { benchmark::DoNotOptimize(get_flag(vm_names.next())); }},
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
