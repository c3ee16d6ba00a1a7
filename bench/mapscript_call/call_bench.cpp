// call_bench.cpp - the cost of calling a global script function through the
// VM's export, against the cheapest way to do it on a bare Lua 5.1 state.
// The ratio of the two is what the VM adds (guard, name check, lookup,
// reporting). Both run side by side in short blocks (side_by_side.h); the
// counters give each way's time per call.
#include "../mapscript_common/quiet_host.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"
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

// The VM with a table and a script defining the empty function.
class loaded_vm {
public:
    loaded_vm() {
        vm_process_attach();
        table = bench_host::quiet_table();
        table.load_file = load_script_text;
        table.free_file = free_script_text;
        VM_GiveFuncPtrs(&table, &globals);
        VM_LoadScript("bench");
    }
    ~loaded_vm() { vm_process_detach(); }
    loaded_vm(const loaded_vm &) = delete;
    loaded_vm &operator=(const loaded_vm &) = delete;

    static void call() { benchmark::DoNotOptimize(VM_CallFunction("empty")); }

private:
    ms_host_table table{};
    ms_globals globals{};
};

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
        lua_getglobal(L, "empty");
        benchmark::DoNotOptimize(lua_pcall(L, 0, 0, 0));
    }

private:
    lua_State *L;
};

void BM_CallFunction(benchmark::State &state) {
    loaded_vm vm_side;
    bare_lua bare;
    bench_ratio::side_by_side(state, bench_ratio::side{block_calls, loaded_vm::call},
                              bench_ratio::side{block_calls, [&bare] { bare.call(); }});
}
BENCHMARK(BM_CallFunction);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(argc, argv,
                                        {{"VM_CallFunction / lua_getglobal + lua_pcall", "BM_CallFunction"}});
}
