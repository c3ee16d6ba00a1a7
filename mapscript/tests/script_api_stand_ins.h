// script_api_stand_ins.h - CallFunction, SetTimer and the flags table for the
// timer, flag and save tests, used only while the VM was built without its
// script API: each stand-in is registered only when the global is missing,
// so the tests run against the real functions as soon as the API has them.
#pragma once

#include "gameflags/flags_api.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace stand_in {

inline int call_function(lua_State *L) {
    call_function_after(lua_tostring(L, 1), static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

inline int set_timer(lua_State *L) {
    set_periodic_timer(lua_tostring(L, 1), static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

inline int register_flags(lua_State *L) {
    if (!flags_api_register(L))
        luaL_error(L, "flags registration failed");
    return 0;
}

inline bool global_missing(lua_State *L, const char *name) {
    lua_getglobal(L, name);
    bool missing = lua_isnil(L, -1);
    lua_pop(L, 1);
    return missing;
}

inline void register_missing() {
    lua_State *L = vm.L;
    if (global_missing(L, "CallFunction"))
        lua_register(L, "CallFunction", call_function);
    if (global_missing(L, "SetTimer"))
        lua_register(L, "SetTimer", set_timer);
    if (global_missing(L, "flags"))
        lua_cpcall(L, register_flags, nullptr);
}

} // namespace stand_in
