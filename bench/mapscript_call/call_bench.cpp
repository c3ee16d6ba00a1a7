// call_bench.cpp - the cost of calling a global script function through the
// shipped plug-in's export, against the cheapest way to do it on a bare Lua
// 5.1 state. The plug-in is loaded by path from the plug-in folder, as the
// game server loads it, and the bare state comes from the same shared Lua
// library the plug-in uses, so both sides cross the same library boundary.
// The ratio of the two is what the VM adds (guard, name check, lookup,
// reporting). Both run side by side in alternating short blocks
// (side_by_side.h); run with --benchmark_repetitions=41 for the median the
// README gives.
#include "../mapscript_common/quiet_host.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"
#include "mapscript.h"
#include "os/module.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const empty_function = "function empty() end\n";

// Calls per block of the side-by-side run: about 30 microseconds.
constexpr int block_calls = 1024;

void *load_script_text(const char *, int32_t *length) {
    char *copy = static_cast<char *>(std::malloc(std::strlen(empty_function) + 1));
    std::strcpy(copy, empty_function);
    if (length)
        *length = static_cast<int32_t>(std::strlen(copy));
    return copy;
}
void free_script_text(void *buffer) { std::free(buffer); }

template <typename Fn> Fn symbol(os::Module *module, const char *name) {
    void *address = os::module_symbol(module, name);
    if (!address) {
        std::fprintf(stderr, "mapscript.so has no %s\n", name);
        std::exit(1);
    }
    return reinterpret_cast<Fn>(address);
}

// The shipped plug-in with a table and a script defining the empty function.
// Loading it runs its process attach; it stays loaded to the end, as the
// game server keeps it.
class loaded_plugin {
public:
    loaded_plugin() {
        module = os::module_load(NW_PLUGIN_DIR "/mapscript.so");
        if (!module) {
            std::fprintf(stderr, "cannot load mapscript.so: %s\n", os::module_error());
            std::exit(1);
        }
        call_function = symbol<decltype(&VM_CallFunction)>(module, "VM_CallFunction");
        table = bench_host::quiet_table();
        table.load_file = load_script_text;
        table.free_file = free_script_text;
        symbol<decltype(&VM_GiveFuncPtrs)>(module, "VM_GiveFuncPtrs")(&table, &globals);
        symbol<decltype(&VM_LoadScript)>(module, "VM_LoadScript")("bench");
    }
    loaded_plugin(const loaded_plugin &) = delete;
    loaded_plugin &operator=(const loaded_plugin &) = delete;

    void call() { benchmark::DoNotOptimize(call_function("empty")); }

private:
    os::Module *module = nullptr;
    decltype(&VM_CallFunction) call_function = nullptr;
    ms_host_table table{};
    ms_globals globals{};
};

loaded_plugin &plugin() {
    static loaded_plugin *p = new loaded_plugin;
    return *p;
}

// A Lua state with the base library and the same function.
class bare_lua {
public:
    bare_lua() : L(luaL_newstate()) {
        luaopen_base(L);
        lua_settop(L, 0);
        luaL_dostring(L, empty_function);
    }
    ~bare_lua() { lua_close(L); }
    bare_lua(const bare_lua &) = delete;
    bare_lua &operator=(const bare_lua &) = delete;

    void call() {
        lua_getfield(L, LUA_GLOBALSINDEX, "empty");
        benchmark::DoNotOptimize(lua_pcall(L, 0, 0, 0));
    }

private:
    lua_State *L;
};

void BM_CallFunction(benchmark::State &state) {
    loaded_plugin &vm_side = plugin();
    bare_lua bare;
    bench_ratio::side_by_side(state, bench_ratio::side{block_calls, [&vm_side] { vm_side.call(); }},
                              bench_ratio::side{block_calls, [&bare] { bare.call(); }});
}
BENCHMARK(BM_CallFunction);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv, {{"VM_CallFunction (mapscript.so) / lua_getfield + lua_pcall", "BM_CallFunction"}});
}
