// profile_bench.cpp - what the script profiler costs, measured on the
// shipped plug-in (build/plugins/mapscript.so, loaded by path as the game
// server loads it; loaded_plugin.h).
//
// Recording: the same script with the host's ms_profile at 1 and at 0,
// switched between blocks as the operator's console would (the plug-in
// reads it at the next server frame, run before the block outside its
// time; each recording block is a fresh profile, so its timeline is always
// written, the costliest case). Four loads: a call-heavy Lua loop (two
// events a call: the profiler's worst case), a loop of script API calls
// (vector arithmetic through the binder), a tight loop without calls, and
// many short entries through VM_CallFunction.
//
// Off: the plug-in with the profiler off against the same functions on a
// bare state of the same shared Lua library (bare_lua.h): no hook is set,
// so a Lua loop runs as on the bare state, and the guard's own figures
// (bench_mapscript_guard) are the comparison for the entries.
//
// The bound: a profiler that times every call needs a call and a return
// event and a clock reading at each, and the function at each call. So the
// call-heavy loop on a bare state, with a hook doing only that (the tick
// counter read and kept, lua_getinfo "f" and lua_topointer at calls),
// against no hook: what no profiler on Lua's public interface and this
// clock can go below.
//
// Counters: vm_ns and alt_ns per entry of the first and the second side, and
// their ratio; the program prints the median ratios after its table.
#include "../mapscript_common/bare_lua.h"
#include "../mapscript_common/loaded_plugin.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include "os/tick_counter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

const char *const script =
    "local function step(x) return x + 1 end\n"
    "function loop() local s = 0 for i = 1, 20000 do s = step(s) end return s end\n"
    "function tight() local s = 0 for i = 1, 20000 do s = s + i * 0.5 end return s end\n"
    "function empty() end\n"
    "function api_loop() local v = vector(1, 2, 3) local s = vector(0, 0, 0)\n"
    "  for i = 1, 20000 do s = s + v * 0.5 end return s end\n";

// Entries per block of the short-entry load: about a tenth of a millisecond.
constexpr int entries_per_block = 2000;

// The operator's variable; the plug-in reads the record in place at its polls.
char profile_text[4] = "0";
ms_cvar profile_variable{"ms_profile", profile_text, 0, 0.0f, nullptr};

ms_cvar *bench_cvar_get(const char *name) {
    return std::strcmp(name, profile_variable.name) == 0 ? &profile_variable : nullptr;
}

bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = new bench_host::loaded_plugin(script, bench_cvar_get);
    return *p;
}

// What the operator's "ms_profile <on>" does, and the frame that reads it.
void switch_profile(bool on) {
    std::snprintf(profile_text, sizeof profile_text, "%d", on ? 1 : 0);
    profile_variable.value = on ? 1.0f : 0.0f;
    plugin().think();
}

auto profiled(bool on, const char *function, int calls = 1) {
    bench_host::loaded_plugin *vm = &plugin();
    return bench_ratio::prepared_side{[on] { switch_profile(on); }, calls,
                                      [vm, function] { benchmark::DoNotOptimize(vm->call(function)); }};
}

void on_against_off(benchmark::State &state, const char *function, int calls = 1) {
    bench_ratio::side_by_side(state, profiled(true, function, calls), profiled(false, function, calls));
}

void BM_CallHeavyLoop_ProfileOnVsOff(benchmark::State &state) { on_against_off(state, "loop"); }
BENCHMARK(BM_CallHeavyLoop_ProfileOnVsOff)->Unit(benchmark::kMillisecond);

void BM_ApiLoop_ProfileOnVsOff(benchmark::State &state) { on_against_off(state, "api_loop"); }
BENCHMARK(BM_ApiLoop_ProfileOnVsOff)->Unit(benchmark::kMillisecond);

void BM_TightLoop_ProfileOnVsOff(benchmark::State &state) { on_against_off(state, "tight"); }
BENCHMARK(BM_TightLoop_ProfileOnVsOff)->Unit(benchmark::kMillisecond);

void BM_ShortEntries_ProfileOnVsOff(benchmark::State &state) { on_against_off(state, "empty", entries_per_block); }
BENCHMARK(BM_ShortEntries_ProfileOnVsOff)->Unit(benchmark::kMillisecond);

void off_against_bare(benchmark::State &state, const char *function) {
    bench_host::bare_lua bare(script);
    bench_ratio::side_by_side(state, profiled(false, function),
                              bench_ratio::side{1, [&bare, function] { benchmark::DoNotOptimize(bare.call(function)); }});
}

void BM_CallHeavyLoop_ProfileOffVsBare(benchmark::State &state) { off_against_bare(state, "loop"); }
BENCHMARK(BM_CallHeavyLoop_ProfileOffVsBare)->Unit(benchmark::kMillisecond);

void BM_TightLoop_ProfileOffVsBare(benchmark::State &state) { off_against_bare(state, "tight"); }
BENCHMARK(BM_TightLoop_ProfileOffVsBare)->Unit(benchmark::kMillisecond);

// The bound's hook: the clock at every event, the function at calls; the
// readings kept where the compiler cannot drop them.
uint64_t last_tick = 0;

void timing_hook(lua_State *L, lua_Debug *ar) {
    last_tick = os::tick_count();
    benchmark::DoNotOptimize(last_tick);
    if (ar->event == LUA_HOOKCALL) {
        lua_getinfo(L, "f", ar);
        benchmark::DoNotOptimize(lua_topointer(L, -1));
    }
}

void BM_CallHeavyLoop_BareTimingHookVsNone(benchmark::State &state) {
    bench_host::bare_lua bare(script);
    lua_State *L = bare.state();
    auto call = [&bare] { benchmark::DoNotOptimize(bare.call("loop")); };
    bench_ratio::side_by_side(
        state, bench_ratio::prepared_side{[L] { lua_sethook(L, timing_hook, LUA_MASKCALL | LUA_MASKRET, 0); }, 1, call},
        bench_ratio::prepared_side{[L] { lua_sethook(L, nullptr, 0, 0); }, 1, call});
}
BENCHMARK(BM_CallHeavyLoop_BareTimingHookVsNone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv,
        {{"call-heavy Lua loop: profile on / off", "BM_CallHeavyLoop_ProfileOnVsOff"},
         {"script API loop: profile on / off", "BM_ApiLoop_ProfileOnVsOff"},
         {"tight Lua loop, no calls: profile on / off", "BM_TightLoop_ProfileOnVsOff"},
         {"short entries: profile on / off", "BM_ShortEntries_ProfileOnVsOff"},
         {"call-heavy loop, profile off: mapscript.so / bare", "BM_CallHeavyLoop_ProfileOffVsBare"},
         {"tight loop, profile off: mapscript.so / bare", "BM_TightLoop_ProfileOffVsBare"},
         {"bound, bare Lua: hook timing calls and returns / none", "BM_CallHeavyLoop_BareTimingHookVsNone"}},
        "ratios (CPU time, first side / second; median of the runs [lowest, highest]); with the\n"
        "profile off no hook is set, so the plug-in's loops run as on a bare Lua state:");
}
