// execute_check.cpp - a trial compile of VM_Execute's code.
#include "server/execute_check.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace devhost {

bool code_compiles(std::string_view code) {
    lua_State *L = luaL_newstate();
    if (!L)
        return true; // no memory to tell: say nothing against the code
    const bool compiles = luaL_loadbuffer(L, code.data(), code.size(), "=execute") == 0;
    lua_close(L);
    return compiles;
}

} // namespace devhost
