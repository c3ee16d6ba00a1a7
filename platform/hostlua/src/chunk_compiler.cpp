// chunk_compiler.cpp - compiling with luaL_loadbuffer and writing the
// function out with lua_dump.
#include "chunk_compiler.h"

#include <new>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace hostlua {

namespace {

// Called from inside lua_dump, which is C: nothing may be thrown through it.
int append_to_chunk(lua_State *, const void *bytes, size_t size, void *chunk) {
    try {
        static_cast<std::string *>(chunk)->append(static_cast<const char *>(bytes), size);
        return 0;
    } catch (const std::bad_alloc &) {
        return 1;
    }
}

// Source text that begins like a binary chunk would be loaded as bytecode by
// luaL_loadbuffer. Script text is outside input, and Lua 5.1 does not verify
// bytecode well enough to run untrusted chunks, so such text is refused.
bool looks_binary(std::string_view text) { return !text.empty() && text[0] == LUA_SIGNATURE[0]; }

} // namespace

int compile_chunk(lua_State *L, std::string_view text, std::string &chunk, std::string &fault) {
    if (looks_binary(text)) {
        fault = "script:1: binary chunk given as source text";
        return LUA_ERRSYNTAX;
    }
    int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, text.data(), text.size(), compiled_source_name);
    if (status != 0) {
        const char *message = lua_tostring(L, -1);
        fault = message ? message : "script: compile error";
        lua_settop(L, top);
        return status;
    }
    if (lua_dump(L, append_to_chunk, &chunk) != 0) {
        fault = "script: out of memory writing the chunk";
        status = LUA_ERRMEM;
    }
    lua_settop(L, top);
    return status;
}

} // namespace hostlua
