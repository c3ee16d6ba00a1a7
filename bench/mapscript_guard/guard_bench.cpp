// guard_bench.cpp - what the runaway-script guard and the memory budget cost,
// measured on the shipped plug-in (build/plugins/mapscript.so, loaded by
// path as the game server loads it; loaded_plugin.h).
//
// The guard: the same script with the host's ms_script_budget_ms at its
// default (guard on) and at 0 (off), switched between blocks as a host's
// console would, the two measured in turn (side_by_side.h). Three loads: a
// call-heavy Lua loop inside one entry (the count hook's share), a loop of
// script API calls (vector arithmetic, as map scripts mostly run), and many
// short entries through VM_CallFunction (the cost of starting an entry).
//
// The memory budget: the plug-in's allocator cannot be swapped from outside,
// so a loop that builds a table of strings (an allocation per string, the
// table grown again and again) runs through VM_CallFunction at the default
// budgets, against the same function called with lua_getfield + lua_pcall on
// a bare state of the same shared Lua library (bare_lua.h). That ratio holds
// the entry, the guard and the counting allocator together; a second one
// with the guard off leaves the entry and the allocator. One entry is some
// hundred nanoseconds of a block of milliseconds.
//
// Counters: vm_ns and alt_ns per entry of the first and the second side, and
// their ratio; the program prints the median ratios after its table.
#include "../mapscript_common/bare_lua.h"
#include "../mapscript_common/loaded_plugin.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

const char *const script =
    "local function step(x) return x + 1 end\n"
    "function loop() local s = 0 for i = 1, 20000 do s = step(s) end return s end\n"
    "function empty() end\n"
    "function api_loop() local v = vector(1, 2, 3) local s = vector(0, 0, 0)\n"
    "  for i = 1, 20000 do s = s + v * 0.5 end return s end\n"
    "function build() local t = {} for i = 1, 20000 do t[i] = 'k' .. i end return t end\n"
    "function reps() for i = 1, 2000 do local s = string.rep('ab', 8) end end\n"
    "local function fine() return 1 end\n"
    "local function handler(e) return e end\n"
    "function xpcalls() for i = 1, 2000 do xpcall(fine, handler) end end\n"
    "local co = coroutine.create(function() while true do coroutine.yield() end end)\n"
    "function resumes() for i = 1, 2000 do coroutine.resume(co) end end\n";

// Entries per block of the short-entry load: about a tenth of a millisecond.
constexpr int entries_per_block = 2000;

// The plug-in's default budget (its header says 5000 ms), and 0: guard off.
constexpr float budget_on_ms = 5000.0f;
constexpr float budget_off_ms = 0.0f;

// The host's variable; the plug-in reads the record in place at every entry.
char budget_text[16] = "5000";
ms_cvar budget_variable{"ms_script_budget_ms", budget_text, 0, budget_on_ms, nullptr};

ms_cvar *bench_cvar_get(const char *name) {
    return std::strcmp(name, budget_variable.name) == 0 ? &budget_variable : nullptr;
}

// What a host's console does on "ms_script_budget_ms <value>".
void set_budget(float ms) {
    std::snprintf(budget_text, sizeof budget_text, "%g", static_cast<double>(ms));
    budget_variable.value = ms;
}

bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = new bench_host::loaded_plugin(script, bench_cvar_get);
    return *p;
}

// One side of the guard's comparison: `function` called `calls` times per
// block with the budget at `ms`.
auto guarded(float ms, const char *function, int calls = 1) {
    bench_host::loaded_plugin *vm = &plugin();
    return bench_ratio::prepared_side{[ms] { set_budget(ms); }, calls,
                                      [vm, function] { benchmark::DoNotOptimize(vm->call(function)); }};
}

void BM_CallHeavyLoop_GuardOnVsOff(benchmark::State &state) {
    bench_ratio::side_by_side(state, guarded(budget_on_ms, "loop"), guarded(budget_off_ms, "loop"));
}
BENCHMARK(BM_CallHeavyLoop_GuardOnVsOff)->Unit(benchmark::kMillisecond);

void BM_ApiLoop_GuardOnVsOff(benchmark::State &state) {
    bench_ratio::side_by_side(state, guarded(budget_on_ms, "api_loop"), guarded(budget_off_ms, "api_loop"));
}
BENCHMARK(BM_ApiLoop_GuardOnVsOff)->Unit(benchmark::kMillisecond);

void BM_ShortEntries_GuardOnVsOff(benchmark::State &state) {
    bench_ratio::side_by_side(state, guarded(budget_on_ms, "empty", entries_per_block),
                              guarded(budget_off_ms, "empty", entries_per_block));
}
BENCHMARK(BM_ShortEntries_GuardOnVsOff)->Unit(benchmark::kMillisecond);

void table_build_against_bare(benchmark::State &state, float budget_ms) {
    bench_host::bare_lua bare(script);
    bench_ratio::side_by_side(state, guarded(budget_ms, "build"),
                              bench_ratio::side{1, [&bare] { benchmark::DoNotOptimize(bare.call("build")); }});
}

void BM_TableBuild_PluginVsBare(benchmark::State &state) { table_build_against_bare(state, budget_on_ms); }
BENCHMARK(BM_TableBuild_PluginVsBare)->Unit(benchmark::kMillisecond);

void BM_TableBuild_GuardOffVsBare(benchmark::State &state) { table_build_against_bare(state, budget_off_ms); }
BENCHMARK(BM_TableBuild_GuardOffVsBare)->Unit(benchmark::kMillisecond);

// The library functions the guard replaces, against Lua's own on the bare
// state (with its string library opened too), at the default budget.
void replaced_against_lua(benchmark::State &state, const char *function) {
    bench_host::bare_lua bare(script);
    luaopen_string(bare.state());
    lua_settop(bare.state(), 0);
    bench_ratio::side_by_side(state, guarded(budget_on_ms, function),
                              bench_ratio::side{1, [&bare, function] { benchmark::DoNotOptimize(bare.call(function)); }});
}

void BM_StringRep_PluginVsLua(benchmark::State &state) { replaced_against_lua(state, "reps"); }
BENCHMARK(BM_StringRep_PluginVsLua)->Unit(benchmark::kMillisecond);

void BM_Xpcall_PluginVsLua(benchmark::State &state) { replaced_against_lua(state, "xpcalls"); }
BENCHMARK(BM_Xpcall_PluginVsLua)->Unit(benchmark::kMillisecond);

void BM_CoroutineResume_PluginVsLua(benchmark::State &state) { replaced_against_lua(state, "resumes"); }
BENCHMARK(BM_CoroutineResume_PluginVsLua)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv,
        {{"call-heavy Lua loop: guard on / off", "BM_CallHeavyLoop_GuardOnVsOff"},
         {"script API loop: guard on / off", "BM_ApiLoop_GuardOnVsOff"},
         {"short entries: guard on / off", "BM_ShortEntries_GuardOnVsOff"},
         {"table build: mapscript.so / bare Lua state", "BM_TableBuild_PluginVsBare"},
         {"table build, guard off: mapscript.so / bare", "BM_TableBuild_GuardOffVsBare"},
         {"string.rep('ab', 8): mapscript.so / Lua's", "BM_StringRep_PluginVsLua"},
         {"xpcall: mapscript.so / Lua's", "BM_Xpcall_PluginVsLua"},
         {"coroutine.resume and yield: mapscript.so / Lua's", "BM_CoroutineResume_PluginVsLua"}},
        "ratios (CPU time, first side / second; median of the runs [lowest, highest]); a table\n"
        "build through mapscript.so holds its entry, runaway guard and counting allocator\n"
        "together, with the guard off its entry and allocator:");
}
