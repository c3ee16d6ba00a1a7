// save_bench.cpp - what saving, restoring and a think with one record due
// cost when the plug-in holds many records, measured on the shipped plug-in
// (build/plugins/mapscript.so, loaded by path as the game server loads it;
// loaded_plugin.h).
//
// The plug-in holds `held` delayed firings, one-shot timers and flags, given
// to it through the restore exports as a host loading a saved game gives
// them. A save asks for every element of the three kinds one export call at
// a time, as the host does; the alternative is the host copying the same
// elements out of its own arrays. A restore gives them all back, beside the
// same copy. Per element both should cost a few copies: a save that walks
// its list from the head for every element costs the list's length each.
//
// A think with one timer (or one delayed firing) due among `held` pending
// ones: the record is handed in as a restored element due now, and the think
// runs it. The alternative is a walk over `held` due times in a vector, what
// a think that visits every record costs at the least. A think with nothing
// due costs one comparison beside the same walk.
#include "../mapscript_common/loaded_plugin.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The size: a long campaign's flags, a busy level's pending work.
constexpr int held = 100000;

// Pending records come due from here on; the host's clock stays at 0, so
// only the records the think benchmarks hand in are ever due.
constexpr float later = 1000.0f;

const char *const script = "function later() end\n";

int32_t no_firing(const char *, ms_entity *, int32_t, float) { return 1; }

// The elements a host holds for one saved game.
struct saved_game {
    std::vector<vm_delayed_fire_element> delayed = std::vector<vm_delayed_fire_element>(held);
    std::vector<vm_timer_element> timers = std::vector<vm_timer_element>(held);
    std::vector<vm_flag_element> flags = std::vector<vm_flag_element>(held);

    saved_game() {
        for (int i = 0; i < held; ++i) {
            const float due = later + static_cast<float>(i);
            delayed[i] = {};
            std::snprintf(delayed[i].target, sizeof delayed[i].target, "door_%d", i);
            delayed[i].due = due;
            timers[i] = {};
            std::snprintf(timers[i].name, sizeof timers[i].name, "later");
            timers[i].due = due;
            flags[i] = {};
            std::snprintf(flags[i].name, sizeof flags[i].name, "flag_%d", i);
            flags[i].value = i;
        }
    }
};

saved_game &game() {
    static saved_game *g = new saved_game;
    return *g;
}

struct save_exports {
    decltype(&VM_Save_Begin) begin;
    decltype(&VM_Save_Element) element;
    decltype(&VM_Save_End) end;
    decltype(&VM_Restore_Begin) restore_begin;
    decltype(&VM_Restore_Element) restore_element;
    decltype(&VM_Restore_End) restore_end;
};

bench_host::loaded_plugin &plugin();

save_exports &exports() {
    static save_exports e = [] {
        bench_host::loaded_plugin &vm = plugin();
        return save_exports{
            vm.export_named<decltype(&VM_Save_Begin)>("VM_Save_Begin"),
            vm.export_named<decltype(&VM_Save_Element)>("VM_Save_Element"),
            vm.export_named<decltype(&VM_Save_End)>("VM_Save_End"),
            vm.export_named<decltype(&VM_Restore_Begin)>("VM_Restore_Begin"),
            vm.export_named<decltype(&VM_Restore_Element)>("VM_Restore_Element"),
            vm.export_named<decltype(&VM_Restore_End)>("VM_Restore_End"),
        };
    }();
    return e;
}

// Gives the plug-in the whole saved game, as a host's load does.
void restore_all(const save_exports &e, const saved_game &g) {
    e.restore_begin();
    for (const auto &element : g.delayed)
        e.restore_element(VM_ELEMENT_DELAYED_FIRE, &element);
    for (const auto &element : g.timers)
        e.restore_element(VM_ELEMENT_TIMER, &element);
    for (const auto &element : g.flags)
        e.restore_element(VM_ELEMENT_FLAG, &element);
    e.restore_end();
}

// Asks for every element the counts promise, as a host's save does; the
// elements go into `into`.
void save_all(const save_exports &e, saved_game &into) {
    int32_t delayed = 0, timers = 0, flags = 0;
    e.begin(&delayed, &timers, &flags);
    for (int32_t n = 0; n < delayed && n < held; ++n)
        e.element(VM_ELEMENT_DELAYED_FIRE, n, &into.delayed[n]);
    for (int32_t n = 0; n < timers && n < held; ++n)
        e.element(VM_ELEMENT_TIMER, n, &into.timers[n]);
    for (int32_t n = 0; n < flags && n < held; ++n)
        e.element(VM_ELEMENT_FLAG, n, &into.flags[n]);
    e.end();
    benchmark::ClobberMemory();
}

// The alternative to both: the host copying its elements one by one.
void copy_all(const saved_game &from, saved_game &into) {
    for (int n = 0; n < held; ++n) {
        std::memcpy(&into.delayed[n], &from.delayed[n], sizeof into.delayed[n]);
        benchmark::ClobberMemory();
    }
    for (int n = 0; n < held; ++n) {
        std::memcpy(&into.timers[n], &from.timers[n], sizeof into.timers[n]);
        benchmark::ClobberMemory();
    }
    for (int n = 0; n < held; ++n) {
        std::memcpy(&into.flags[n], &from.flags[n], sizeof into.flags[n]);
        benchmark::ClobberMemory();
    }
}

// The shipped plug-in holding the saved game; it stays loaded to the end, as
// the game server keeps it. Ends the program when the counts are not all
// there: a save of nothing would be a ratio of nothing.
bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = [] {
        ms_host_table host = bench_host::quiet_table();
        host.fire_targets = no_firing;
        return new bench_host::loaded_plugin(script, host);
    }();
    return *p;
}

void check_counts(const save_exports &e) {
    int32_t delayed = 0, timers = 0, flags = 0;
    e.begin(&delayed, &timers, &flags);
    e.end();
    if (delayed != held || timers != held || flags != held) {
        std::fprintf(stderr, "the plug-in holds %d delayed firings, %d timers, %d flags (want %d each)\n", delayed,
                     timers, flags, held);
        std::exit(1);
    }
}

void set_up() {
    static bool done = [] {
        restore_all(exports(), game());
        check_counts(exports());
        return true;
    }();
    (void)done;
}

void BM_SaveAll(benchmark::State &state) {
    set_up();
    saved_game into, copied;
    bench_ratio::side_by_side(state, bench_ratio::side{1, [&] { save_all(exports(), into); }},
                              bench_ratio::side{1, [&] { copy_all(game(), copied); }});
    check_counts(exports());
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

void BM_RestoreAll(benchmark::State &state) {
    set_up();
    saved_game copied;
    bench_ratio::side_by_side(state, bench_ratio::side{1, [&] { restore_all(exports(), game()); }},
                              bench_ratio::side{1, [&] { copy_all(game(), copied); }});
    check_counts(exports());
}
BENCHMARK(BM_RestoreAll)->Unit(benchmark::kMillisecond);

// A walk over the due times of `held` pending records, the least a think
// that visits every record costs.
class due_vector {
public:
    due_vector() {
        for (int i = 0; i < held; ++i)
            due.push_back(later + static_cast<float>(i));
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

constexpr int think_block = 1024;
constexpr int walk_block = 2;

void BM_ThinkOneTimerDue(benchmark::State &state) {
    set_up();
    bench_host::loaded_plugin *vm = &plugin();
    vm_timer_element now{};
    std::snprintf(now.name, sizeof now.name, "later");
    due_vector due;
    bench_ratio::side_by_side(state, bench_ratio::side{think_block, [&] {
                                                           exports().restore_element(VM_ELEMENT_TIMER, &now);
                                                           benchmark::DoNotOptimize(vm->think());
                                                       }},
                              bench_ratio::side{walk_block, [&due] { due.walk(); }});
    check_counts(exports());
}
BENCHMARK(BM_ThinkOneTimerDue);

void BM_ThinkOneFiringDue(benchmark::State &state) {
    set_up();
    bench_host::loaded_plugin *vm = &plugin();
    vm_delayed_fire_element now{};
    std::snprintf(now.target, sizeof now.target, "door");
    due_vector due;
    bench_ratio::side_by_side(state, bench_ratio::side{think_block, [&] {
                                                           exports().restore_element(VM_ELEMENT_DELAYED_FIRE, &now);
                                                           benchmark::DoNotOptimize(vm->think());
                                                       }},
                              bench_ratio::side{walk_block, [&due] { due.walk(); }});
    check_counts(exports());
}
BENCHMARK(BM_ThinkOneFiringDue);

void BM_ThinkNothingDue(benchmark::State &state) {
    set_up();
    bench_host::loaded_plugin *vm = &plugin();
    due_vector due;
    bench_ratio::side_by_side(state, bench_ratio::side{think_block * 4, [vm] { benchmark::DoNotOptimize(vm->think()); }},
                              bench_ratio::side{walk_block, [&due] { due.walk(); }});
}
BENCHMARK(BM_ThinkNothingDue);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(argc, argv,
                                        {
                                            {"save of 3 x 1e5 elements / host's copy", "BM_SaveAll"},
                                            {"restore of 3 x 1e5 elements / host's copy", "BM_RestoreAll"},
                                            {"VM_Think, one timer due of 1e5 / vector walk", "BM_ThinkOneTimerDue"},
                                            {"VM_Think, one firing due of 1e5 / vector walk", "BM_ThinkOneFiringDue"},
                                            {"VM_Think, nothing due of 1e5 / vector walk", "BM_ThinkNothingDue"},
                                        });
}
