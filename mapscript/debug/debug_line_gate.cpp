// debug_line_gate.cpp - which running functions get line events.
#include "debug/debug_line_gate.h"

#include "debug/debug_breakpoints.h"

#include <climits>
#include <cstring>

extern "C" {
#include <lua.h>
}

namespace mapscript::debug {

namespace {

// Registry key of the table that keeps the cached functions alive, by slot.
char anchors_key;

constexpr int every_event = LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE;

size_t slot_of(const void *function, size_t slots) {
    // Functions are allocated on 8-byte boundaries at least: the low bits
    // tell nothing apart.
    return (reinterpret_cast<uintptr_t>(function) >> 4) % slots;
}

// The table of anchors, pushed; made on first use.
void push_anchors(lua_State *L) {
    lua_pushlightuserdata(L, &anchors_key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &anchors_key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// True when the C function on top resumes a coroutine: the base library's
// resume, or a function coroutine.wrap made (its upvalue is the thread).
bool resumes_coroutine(lua_State *L) {
    bool resumes = false;
    if (lua_getupvalue(L, -1, 1)) {
        resumes = lua_type(L, -1) == LUA_TTHREAD;
        lua_pop(L, 1);
    }
    if (resumes)
        return true;
    lua_pushliteral(L, "coroutine");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "resume");
        lua_rawget(L, -2);
        resumes = lua_rawequal(L, -1, -3) != 0;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return resumes;
}

} // namespace

int LineGate::mask_for(bool attached, bool stepping, bool inside, const Breakpoints &breakpoints) const {
    if (!attached)
        return 0;
    if (stepping)
        return LUA_MASKLINE;
    if (!breakpoints.any_loaded())
        return 0; // a pause request comes as a step; a script's load judges again
    // Running on from a stop: the function that stopped may hold the
    // breakpoint, and the functions below it too; the next call or return
    // judges again.
    return inside ? every_event : LUA_MASKCALL;
}

LineGate::Verdict LineGate::judge(lua_State *L, const Breakpoints &breakpoints) {
    if (lua_iscfunction(L, -1))
        return resumes_coroutine(L) ? resumes : plain;
    lua_Debug function;
    lua_pushvalue(L, -1);
    lua_getinfo(L, ">S", &function);
    // The main chunk's lines are all the chunk's: Lua gives it no range.
    bool main = std::strcmp(function.what, "main") == 0;
    int first = main ? 0 : function.linedefined;
    int last = main ? INT_MAX : function.lastlinedefined;
    return breakpoints.in_function(function.source, first, last) ? holds_breakpoint : plain;
}

LineGate::Verdict LineGate::verdict_of(lua_State *L, lua_Debug *ar, const Breakpoints &breakpoints) {
    lua_getinfo(L, "f", ar);
    const void *function = lua_topointer(L, -1);
    if (!function) { // nil: a frame a tail call replaced, Lua no longer knows its function
        lua_pop(L, 1);
        return plain;
    }
    size_t slot = slot_of(function, cache_size);
    Entry &entry = cache_[slot];
    // Left on the stack: Lua puts the stack back as it was when the hook
    // returns, and a pop would be another call into the library at every
    // call of every function.
    if (entry.function == function && entry.generation == breakpoints.generation()) [[likely]]
        return entry.verdict;
    entry.function = function;
    entry.generation = breakpoints.generation();
    entry.verdict = judge(L, breakpoints);
    push_anchors(L);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, static_cast<int>(slot) + 1);
    lua_pop(L, 2);
    return entry.verdict;
}

int LineGate::on_call(lua_State *L, lua_Debug *ar, int mask, const Breakpoints &breakpoints) {
    if (verdict_of(L, ar, breakpoints) != plain)
        return mask | every_event;
    // Returns stay on: the caller may hold a breakpoint.
    return mask & ~LUA_MASKLINE;
}

int LineGate::on_return(lua_State *L, lua_Debug *ar, int mask, const Breakpoints &breakpoints) {
    if (ar->event != LUA_HOOKRET)
        return mask; // a tail call's return: its real return came first
    lua_Debug caller;
    if (!lua_getstack(L, 1, &caller))
        return mask; // the entry ends; the next one starts with a call
    if (verdict_of(L, &caller, breakpoints) == holds_breakpoint)
        return mask | LUA_MASKLINE;
    return mask & ~LUA_MASKLINE;
}

void LineGate::forget(lua_State *L) {
    for (Entry &entry : cache_)
        entry = Entry{};
    if (!L)
        return;
    lua_pushlightuserdata(L, &anchors_key);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

} // namespace mapscript::debug
