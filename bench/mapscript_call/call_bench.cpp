// call_bench.cpp - the cost of calling a global script function through the
// VM's export, against the cheapest way to do it on a bare Lua 5.1 state.
// The ratio of the two is what the VM adds (name check, guard, reporting).
#include "../mapscript_common/quiet_host.h"
#include "../mapscript_common/ratio_reporter.h"
#include "mapscript.h"
#include "vm/vm_state.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdlib>
#include <cstring>

namespace {

const char *const empty_function = "function empty() end\n";

void *load_script_text(const char *, int32_t *length) {
    char *copy = static_cast<char *>(std::malloc(std::strlen(empty_function) + 1));
    std::strcpy(copy, empty_function);
    if (length)
        *length = static_cast<int32_t>(std::strlen(copy));
    return copy;
}
void free_script_text(void *buffer) { std::free(buffer); }

void BM_VmCallFunction(benchmark::State &state) {
    vm_process_attach();
    ms_host_table table = bench_host::quiet_table();
    table.load_file = load_script_text;
    table.free_file = free_script_text;
    ms_globals globals{};
    VM_GiveFuncPtrs(&table, &globals);
    VM_LoadScript("bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(VM_CallFunction("empty"));
    vm_process_detach();
}
BENCHMARK(BM_VmCallFunction);

void BM_BareLuaCall(benchmark::State &state) {
    lua_State *L = luaL_newstate();
    luaopen_base(L);
    lua_settop(L, 0);
    luaL_dostring(L, empty_function);
    for (auto _ : state) {
        lua_getglobal(L, "empty");
        benchmark::DoNotOptimize(lua_pcall(L, 0, 0, 0));
    }
    lua_close(L);
}
BENCHMARK(BM_BareLuaCall);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv, {{"VM_CallFunction / lua_getglobal + lua_pcall", "BM_VmCallFunction", "BM_BareLuaCall"}});
}
