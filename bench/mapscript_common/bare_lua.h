// bare_lua.h - the plainest way to run a global script function: a Lua 5.1
// state of the shared Lua library the plug-in uses, with the base library,
// and lua_getfield + lua_pcall. The alternative the scripting benchmarks
// hold the plug-in's VM_CallFunction against.
//
// Pitfalls:
//   - Link the same shared Lua library as the plug-in (pkg-config lua5.1), so
//     that both sides cross the same library boundary.
//   - A script that does not run ends the program with Lua's message.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <cstdlib>

namespace bench_host {

class bare_lua {
public:
    explicit bare_lua(const char *script) : L(luaL_newstate()) {
        if (!L) {
            std::fprintf(stderr, "luaL_newstate failed\n");
            std::exit(1);
        }
        luaopen_base(L);
        lua_settop(L, 0);
        if (luaL_dostring(L, script)) {
            std::fprintf(stderr, "the bare Lua state did not run the script: %s\n", lua_tostring(L, -1));
            std::exit(1);
        }
    }
    ~bare_lua() { lua_close(L); }
    bare_lua(const bare_lua &) = delete;
    bare_lua &operator=(const bare_lua &) = delete;

    // Calls the global `function` without arguments, dropping its results;
    // 0 when it ran, Lua's error code otherwise (the message is popped).
    int call(const char *function) {
        lua_getfield(L, LUA_GLOBALSINDEX, function);
        int status = lua_pcall(L, 0, 0, 0);
        if (status != 0)
            lua_pop(L, 1);
        return status;
    }

    // The state itself, for a benchmark that adds globals of its own (the
    // script's functions look their globals up when they run).
    lua_State *state() const { return L; }

private:
    lua_State *L;
};

} // namespace bench_host
