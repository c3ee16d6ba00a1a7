// call_bench.cpp - the cost of calling a global script function through the
// shipped plug-in's export, against the cheapest way to do it on a bare Lua
// 5.1 state. The plug-in is loaded by path from the plug-in folder, as the
// game server loads it, and the bare state comes from the same shared Lua
// library the plug-in uses, so both sides cross the same library boundary.
// The ratio of the two is what the VM adds (guard, name check, lookup,
// reporting). Both run side by side in alternating short blocks
// (side_by_side.h); run with --benchmark_repetitions=41 for the median the
// README gives.
#include "../mapscript_common/bare_lua.h"
#include "../mapscript_common/loaded_plugin.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include <benchmark/benchmark.h>

namespace {

const char *const empty_function = "function empty() end\n";

// Calls per block of the side-by-side run: about 30 microseconds.
constexpr int block_calls = 1024;

// The shipped plug-in with the script defining the empty function. Loading
// it runs its process attach; it stays loaded to the end, as the game server
// keeps it.
bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = new bench_host::loaded_plugin(empty_function);
    return *p;
}

void BM_CallFunction(benchmark::State &state) {
    bench_host::loaded_plugin &vm_side = plugin();
    bench_host::bare_lua bare(empty_function);
    bench_ratio::side_by_side(
        state, bench_ratio::side{block_calls, [&vm_side] { benchmark::DoNotOptimize(vm_side.call("empty")); }},
        bench_ratio::side{block_calls, [&bare] { benchmark::DoNotOptimize(bare.call("empty")); }});
}
BENCHMARK(BM_CallFunction);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv, {{"VM_CallFunction (mapscript.so) / lua_getfield + lua_pcall", "BM_CallFunction"}});
}
