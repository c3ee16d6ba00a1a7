// api_bench.cpp - what the script binder costs on the hottest script path:
// a loop that reads e.health and writes e.origin, run through the bound
// `entity` class and through a hand-written lua_CFunction accessor doing the
// same work (check the object, find the field, check and copy the vector)
// on a bare Lua state. Both run side by side in one benchmark, alternating
// blocks, on thread CPU time; the counters give nanoseconds per loop step for
// each and their ratio (binder / hand-written). A second benchmark measures
// vector additions per second through the bound `vector` class.
#include "../mapscript_common/quiet_host.h"
#include "mapscript.h"
#include "vm/vm_state.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <chrono>
#include <cstring>
#include <ctime>

namespace {

// Loop steps per timed block: long enough for the thread clock to resolve.
constexpr int steps_per_block = 20000;

const char *const loop_script = "function loop(e, v, n) local h for i = 1, n do h = e.health; e.origin = v end "
                                "return h end\n"
                                "function adds(n) local a, b = vector(0, 0, 0), vector(1, 2, 3) "
                                "for i = 1, n do a = a + b end return a end\n";

ms_entity entities[2];

std::chrono::nanoseconds thread_time() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// ---- the VM with the binder -------------------------------------------------

int32_t index_of(ms_entity *e) { return static_cast<int32_t>(e - entities); }
ms_entity *entity_of(int32_t index) { return index == 1 ? &entities[1] : nullptr; }

class BoundVm {
public:
    BoundVm() {
        vm_process_attach();
        table_ = bench_host::quiet_table();
        table_.entity_index = index_of;
        table_.entity_of_index = entity_of;
        VM_GiveFuncPtrs(&table_, &globals_);
        luaL_dostring(vm.L, loop_script);
        luaL_dostring(vm.L, "e, v = entity(1), vector(1, 2, 3)");
    }
    ~BoundVm() { vm_process_detach(); }
    BoundVm(const BoundVm &) = delete;
    BoundVm &operator=(const BoundVm &) = delete;

    void run_loop(int n) {
        lua_State *L = vm.L;
        lua_getglobal(L, "loop");
        lua_getglobal(L, "e");
        lua_getglobal(L, "v");
        lua_pushinteger(L, n);
        lua_pcall(L, 3, 1, 0);
        lua_pop(L, 1);
    }

    void run_adds(int n) {
        lua_State *L = vm.L;
        lua_getglobal(L, "adds");
        lua_pushinteger(L, n);
        lua_pcall(L, 1, 1, 0);
        lua_pop(L, 1);
    }

private:
    ms_host_table table_{};
    ms_globals globals_{};
};

// ---- the hand-written accessor ----------------------------------------------

// The fastest plain-API accessor we know: the metatables and the property
// names are upvalues, so checking the object and finding the field are raw
// comparisons of values already at hand (Lua interns strings).
bool has_metatable(lua_State *L, int index, int upvalue) {
    if (!lua_getmetatable(L, index))
        return false;
    bool same = lua_rawequal(L, -1, lua_upvalueindex(upvalue)) != 0;
    lua_pop(L, 1);
    return same;
}

// Upvalues: 1 the entity metatable, 2 "health".
int hand_index(lua_State *L) {
    if (!has_metatable(L, 1, 1))
        return luaL_error(L, "not an entity");
    auto *e = *static_cast<ms_entity **>(lua_touserdata(L, 1));
    if (lua_rawequal(L, 2, lua_upvalueindex(2))) {
        lua_pushnumber(L, e->vars.health);
        return 1;
    }
    lua_pushnil(L);
    return 1;
}

// Upvalues: 1 the entity metatable, 2 the vector metatable, 3 "origin".
int hand_newindex(lua_State *L) {
    if (!has_metatable(L, 1, 1))
        return luaL_error(L, "not an entity");
    if (!lua_rawequal(L, 2, lua_upvalueindex(3)))
        return luaL_error(L, "no such property");
    if (!has_metatable(L, 3, 2))
        return luaL_error(L, "not a vector");
    auto *e = *static_cast<ms_entity **>(lua_touserdata(L, 1));
    std::memcpy(e->vars.origin, lua_touserdata(L, 3), sizeof e->vars.origin);
    return 0;
}

class HandWrittenState {
public:
    HandWrittenState() : L_(luaL_newstate()) {
        luaopen_base(L_);
        lua_settop(L_, 0);
        lua_newtable(L_); // 1: entity metatable
        lua_newtable(L_); // 2: vector metatable
        lua_pushvalue(L_, 1);
        lua_pushliteral(L_, "health");
        lua_pushcclosure(L_, hand_index, 2);
        lua_setfield(L_, 1, "__index");
        lua_pushvalue(L_, 1);
        lua_pushvalue(L_, 2);
        lua_pushliteral(L_, "origin");
        lua_pushcclosure(L_, hand_newindex, 3);
        lua_setfield(L_, 1, "__newindex");
        *static_cast<ms_entity **>(lua_newuserdata(L_, sizeof(ms_entity *))) = &entities[1];
        lua_pushvalue(L_, 1);
        lua_setmetatable(L_, -2);
        lua_setglobal(L_, "e");
        auto *v = static_cast<float *>(lua_newuserdata(L_, 3 * sizeof(float)));
        v[0] = 1.0f;
        v[1] = 2.0f;
        v[2] = 3.0f;
        lua_pushvalue(L_, 2);
        lua_setmetatable(L_, -2);
        lua_setglobal(L_, "v");
        lua_settop(L_, 0);
        luaL_dostring(L_, "function loop(e, v, n) local h for i = 1, n do h = e.health; e.origin = v end "
                          "return h end\n");
    }
    ~HandWrittenState() { lua_close(L_); }
    HandWrittenState(const HandWrittenState &) = delete;
    HandWrittenState &operator=(const HandWrittenState &) = delete;

    void run_loop(int n) {
        lua_getglobal(L_, "loop");
        lua_getglobal(L_, "e");
        lua_getglobal(L_, "v");
        lua_pushinteger(L_, n);
        lua_pcall(L_, 3, 1, 0);
        lua_pop(L_, 1);
    }

private:
    lua_State *L_;
};

template <class Body> std::chrono::nanoseconds timed(Body body) {
    auto start = thread_time();
    body();
    return thread_time() - start;
}

void BM_PropertyLoop_BinderVsHandWritten(benchmark::State &state) {
    BoundVm bound;
    HandWrittenState hand;
    std::chrono::nanoseconds bound_time{}, hand_time{};
    for (auto _ : state) {
        bound_time += timed([&] { bound.run_loop(steps_per_block); });
        hand_time += timed([&] { hand.run_loop(steps_per_block); });
    }
    double steps = static_cast<double>(state.iterations()) * steps_per_block;
    state.counters["binder_ns"] = static_cast<double>(bound_time.count()) / steps;
    state.counters["hand_ns"] = static_cast<double>(hand_time.count()) / steps;
    state.counters["ratio"] = static_cast<double>(bound_time.count()) / static_cast<double>(hand_time.count());
}
BENCHMARK(BM_PropertyLoop_BinderVsHandWritten)->Unit(benchmark::kMillisecond);

void BM_VectorAdditions(benchmark::State &state) {
    BoundVm bound;
    for (auto _ : state)
        bound.run_adds(steps_per_block);
    state.SetItemsProcessed(state.iterations() * steps_per_block);
}
BENCHMARK(BM_VectorAdditions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
