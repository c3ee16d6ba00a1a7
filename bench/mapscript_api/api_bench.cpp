// api_bench.cpp - what the script binder costs on the hottest script path:
// a loop that reads e.health and writes e.origin, run through the bound
// `entity` class of the shipped plug-in (build/plugins/mapscript.so, loaded
// by path as the game server loads it; loaded_plugin.h) and through a
// hand-written lua_CFunction accessor doing the same work (check the object,
// find the field, check and copy the vector) on a bare state of the same
// shared Lua library. Both sides run the same loop function, entered once per
// block of 20,000 steps (the plug-in's side through VM_CallFunction, whose
// entry cost is spread over them), alternating blocks, on thread CPU time
// (side_by_side.h); the counters give nanoseconds per block and per loop
// step for each and their ratio (binder / hand-written), and the program
// prints the median ratio after its table. A second benchmark measures vector additions per second through the
// bound `vector` class, entered the same way.
#include "../mapscript_common/bare_lua.h"
#include "../mapscript_common/loaded_plugin.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"
#include "mapscript.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Loop steps per timed block: long enough for the thread clock to resolve,
// and for one entry through the plug-in to vanish among the steps.
constexpr int steps_per_block = 20000;

// The loop both sides run, on the globals e and v taken into locals once.
const std::string loop_function = "function loop() local e, v = e, v local h\n"
                                  "  for i = 1, " + std::to_string(steps_per_block) +
                                  " do h = e.health; e.origin = v end return h end\n";

// The plug-in's script: the loop, the vector additions, and the globals made
// in its body when it loads. The text outlives the plug-in, as loaded_plugin
// asks.
const std::string bound_script =
    loop_function +
    "function adds() local a, b = vector(0, 0, 0), vector(1, 2, 3)\n"
    "  for i = 1, " + std::to_string(steps_per_block) + " do a = a + b end return a end\n"
    "e, v = entity(1), vector(1, 2, 3)\n";

ms_entity entities[2];

// Clears entity 1's origin, runs one block, and ends the program unless the
// block wrote the vector (1, 2, 3) into it and the plug-in's console stayed
// empty: a loop that fails at its first step would be timed as a fast one.
template <typename Run> void check_block(const char *side, Run run) {
    std::memset(entities[1].vars.origin, 0, sizeof entities[1].vars.origin);
    run();
    const float *o = entities[1].vars.origin;
    if (o[0] != 1.0f || o[1] != 2.0f || o[2] != 3.0f || bench_host::console_seen.prints != 0) {
        std::fprintf(stderr, "the %s loop did not write e.origin; console: %s\n", side,
                     bench_host::console_seen.prints ? bench_host::console_seen.first : "(nothing)");
        std::exit(1);
    }
}

// ---- the plug-in with the binder --------------------------------------------

int32_t index_of(ms_entity *e) { return static_cast<int32_t>(e - entities); }
ms_entity *entity_of(int32_t index) { return index == 1 ? &entities[1] : nullptr; }

// The shipped plug-in, its console counting what a script error prints. It
// stays loaded to the end, as the game server keeps it.
bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = [] {
        ms_host_table host = bench_host::quiet_table();
        host.con_printf = bench_host::counting_printf;
        host.entity_index = index_of;
        host.entity_of_index = entity_of;
        auto *vm = new bench_host::loaded_plugin(bound_script.c_str(), host);
        vm->call("adds"); // an error here prints, and the check below reports it
        check_block("plug-in's", [vm] { vm->call("loop"); });
        return vm;
    }();
    return *p;
}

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

// Gives the bare state `L` the globals the loop reads: e, an entity whose
// metatable carries the hand-written accessors, and v, a vector (1, 2, 3).
void install_hand_written(lua_State *L) {
    lua_newtable(L); // entity metatable
    int entity_meta = lua_gettop(L);
    lua_newtable(L); // vector metatable
    int vector_meta = lua_gettop(L);
    lua_pushvalue(L, entity_meta);
    lua_pushliteral(L, "health");
    lua_pushcclosure(L, hand_index, 2);
    lua_setfield(L, entity_meta, "__index");
    lua_pushvalue(L, entity_meta);
    lua_pushvalue(L, vector_meta);
    lua_pushliteral(L, "origin");
    lua_pushcclosure(L, hand_newindex, 3);
    lua_setfield(L, entity_meta, "__newindex");
    *static_cast<ms_entity **>(lua_newuserdata(L, sizeof(ms_entity *))) = &entities[1];
    lua_pushvalue(L, entity_meta);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "e");
    auto *v = static_cast<float *>(lua_newuserdata(L, 3 * sizeof(float)));
    v[0] = 1.0f;
    v[1] = 2.0f;
    v[2] = 3.0f;
    lua_pushvalue(L, vector_meta);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "v");
    lua_settop(L, entity_meta - 1);
}

// One loop call per block on each side; the counters are per call, each of
// steps_per_block steps.
void BM_PropertyLoop_BinderVsHandWritten(benchmark::State &state) {
    bench_host::loaded_plugin *bound = &plugin();
    bench_host::bare_lua hand(loop_function.c_str());
    install_hand_written(hand.state());
    check_block("hand-written", [&hand] { hand.call("loop"); });
    bench_ratio::side_by_side(state, bench_ratio::side{1, [bound] { benchmark::DoNotOptimize(bound->call("loop")); }},
                              bench_ratio::side{1, [&hand] { benchmark::DoNotOptimize(hand.call("loop")); }});
    state.counters["binder_step_ns"] = state.counters["vm_ns"].value / steps_per_block;
    state.counters["hand_step_ns"] = state.counters["alt_ns"].value / steps_per_block;
}
BENCHMARK(BM_PropertyLoop_BinderVsHandWritten)->Unit(benchmark::kMillisecond);

void BM_VectorAdditions(benchmark::State &state) {
    bench_host::loaded_plugin &bound = plugin();
    for (auto _ : state)
        bound.call("adds");
    state.SetItemsProcessed(state.iterations() * steps_per_block);
}
BENCHMARK(BM_VectorAdditions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv, {{"entity property loop: binder / hand-written", "BM_PropertyLoop_BinderVsHandWritten"}},
        "ratios (CPU time per loop step, mapscript.so's binder / hand-written accessor on a\n"
        "bare Lua state; median of the runs [lowest, highest]):");
}
