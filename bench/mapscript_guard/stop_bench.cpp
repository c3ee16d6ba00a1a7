// stop_bench.cpp - how late the runaway guard stops a script, measured on
// the shipped plug-in (build/plugins/mapscript.so, loaded by path as the
// game server loads it; loaded_plugin.h) at a budget of 200 ms.
//
// Each case is a loop without end whose steps cost milliseconds in one VM
// instruction or one library call, on data built beforehand with the guard
// off (the data stays within the default memory budget). The counter
// past_ms is the wall time of the call past the budget: the stop's delay
// plus the step that was running when the time ran out. A frame of 200
// timers, each under the budget, is timed the same way through VM_Think.
// The single calls at the end are the longest one library call can take
// on the largest input the memory budget (256 MiB) lets a script build:
// their time is call_ms.
#include "../mapscript_common/loaded_plugin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char *const script =
    "setups = {\n"
    "  concat = function() data = string.rep('x', 5e7) keep = data .. 'y' end,\n"
    "  compare = function() data = {string.rep('a', 3e7) .. 'a', string.rep('a', 3e7) .. 'b'} end,\n"
    "  comment = function() data = '--' .. string.rep('c', 4e7) end,\n"
    "  shift = function() data = {} for i = 1, 4e6 do data[i] = i end end,\n"
    "  numeral = function() data = string.rep(' ', 4e7) .. '1' end,\n"
    "  join = function() data = {} for i = 1, 2e6 do data[i] = 'ab' end end,\n"
    "  reverse = function() data = string.rep('ab', 2e7) end,\n"
    "  sort = function() data = {} for i = 1, 1e6 do data[i] = (i * 7919) % 1e6 end end,\n"
    "  print = function() data = string.rep('p', 4e7) end,\n"
    "  plain = function() data = nil end,\n"
    "}\n"
    "loops = {\n"
    "  concat = function() while true do local t = data .. 'y' end end,\n"
    "  compare = function() while true do local less = data[1] < data[2] end end,\n"
    "  comment = function() while true do loadstring(data) end end,\n"
    "  shift = function() while true do table.insert(data, 1, 0) table.remove(data, 1) end end,\n"
    "  numeral = function() while true do local n = tonumber(data) end end,\n"
    "  join = function() while true do local s = table.concat(data) end end,\n"
    "  reverse = function() while true do local r = data:reverse() end end,\n"
    "  sort = function() while true do table.sort(data) end end,\n"
    "  print = function() while true do ConPrint(data) end end,\n"
    "  plain = function() while true do end end,\n"
    "}\n"
    "function prepare() setups[case]() collectgarbage() end\n"
    "function run() loops[case]() end\n"
    "function clean() data = nil keep = nil collectgarbage() end\n"
    "function Spin() for i = 1, 2e7 do end end\n"
    "function schedule() for i = 1, 200 do CallFunction('Spin', 0.05) end end\n"
    "function biggest() data = {string.rep('a', 5e7) .. 'a'} collectgarbage() data[2] = string.rep('a', 5e7) .. 'b' end\n"
    "function compare_once() local less = data[1] < data[2] end\n"
    "function rep_once() data = nil collectgarbage() local s = string.rep('ab', 6e7) end\n"
    "function long_comment() data = nil collectgarbage() data = '--' .. string.rep('c', 6e7) collectgarbage() end\n"
    "function comment_once() loadstring(data) end\n";

constexpr float budget_ms = 200.0f;

char budget_text[16] = "200";
ms_cvar budget_variable{"ms_script_budget_ms", budget_text, 0, budget_ms, nullptr};

ms_cvar *bench_cvar_get(const char *name) {
    return std::strcmp(name, budget_variable.name) == 0 ? &budget_variable : nullptr;
}

void set_budget(float ms) {
    std::snprintf(budget_text, sizeof budget_text, "%g", static_cast<double>(ms));
    budget_variable.value = ms;
}

bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = new bench_host::loaded_plugin(script, bench_cvar_get);
    return *p;
}

// Sets the global `case` through a call: the script reads it by name.
void set_case(const char *name) {
    static auto execute = plugin().export_named<decltype(&VM_Execute)>("VM_Execute");
    char code[64];
    std::snprintf(code, sizeof code, "case = '%s'", name);
    execute(0, code);
}

double wall_ms(void (*what)()) {
    auto start = std::chrono::steady_clock::now();
    what();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_StopPastBudget(benchmark::State &state, const char *name) {
    set_budget(0);
    set_case(name);
    plugin().call("prepare");
    double past = 0;
    for (auto _ : state) {
        set_budget(budget_ms);
        past = wall_ms([] { plugin().call("run"); }) - budget_ms;
        state.SetIterationTime(past / 1000.0);
    }
    set_budget(0);
    plugin().call("clean");
    state.counters["past_ms"] = past;
}

// 200 timers of some tens of milliseconds each, all due in one think.
void BM_FrameOfTimers(benchmark::State &state) {
    double past = 0;
    for (auto _ : state) {
        set_budget(0);
        plugin().call("schedule");
        plugin().host_globals().time += 1.0f;
        set_budget(budget_ms);
        past = wall_ms([] { plugin().think(); }) - budget_ms;
        state.SetIterationTime(past > 0 ? past / 1000.0 : 0);
    }
    state.counters["past_ms"] = past;
}

void BM_OneCallOnTheLargestInput(benchmark::State &state, const char *function) {
    set_budget(0);
    if (std::strcmp(function, "compare_once") == 0)
        plugin().call("biggest");
    if (std::strcmp(function, "comment_once") == 0)
        plugin().call("long_comment");
    double took = 0;
    static const char *running = nullptr;
    running = function;
    for (auto _ : state) {
        took = wall_ms([] { plugin().call(running); });
        state.SetIterationTime(took / 1000.0);
    }
    plugin().call("clean");
    state.counters["call_ms"] = took;
}

} // namespace

int main(int argc, char **argv) {
    for (const char *name :
         {"plain", "concat", "compare", "comment", "shift", "numeral", "join", "reverse", "sort", "print"})
        benchmark::RegisterBenchmark((std::string("BM_StopPastBudget/") + name).c_str(), BM_StopPastBudget, name)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FrameOfTimers", BM_FrameOfTimers)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    for (const char *function : {"compare_once", "rep_once", "comment_once"})
        benchmark::RegisterBenchmark((std::string("BM_OneCallOnTheLargestInput/") + function).c_str(),
                                     BM_OneCallOnTheLargestInput, function)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
