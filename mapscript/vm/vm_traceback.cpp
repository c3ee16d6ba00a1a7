// vm_traceback.cpp - the call stack of a script error, built with the plain
// debug interface of the C API (scripts have no debug library).
#include "vm/vm_traceback.h"

#include "vm/vm_debugger.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Frames shown from the top and from the bottom of a deep stack; the ones in
// between are left out, so endless recursion gives a readable report.
constexpr int frames_from_top = 12;
constexpr int frames_from_bottom = 10;

// Level 0 is this handler itself; level 1 the function that raised.
constexpr int first_level = 1;

void add_frame(lua_State *L, luaL_Buffer &out, lua_Debug &frame) {
    lua_getinfo(L, "Snl", &frame);
    luaL_addstring(&out, "\n\t");
    luaL_addstring(&out, frame.short_src);
    luaL_addchar(&out, ':');
    if (frame.currentline > 0) {
        lua_pushfstring(L, "%d:", vm_debugger().shown_line(frame.source, frame.currentline));
        luaL_addvalue(&out);
    }
    if (*frame.namewhat != '\0')
        lua_pushfstring(L, " in function '%s'", frame.name);
    else if (*frame.what == 'm')
        lua_pushliteral(L, " in main chunk");
    else if (*frame.what == 'C' || *frame.what == 't')
        lua_pushliteral(L, " ?");
    else
        lua_pushfstring(L, " in function <%s:%d>", frame.short_src,
                        vm_debugger().shown_line(frame.source, frame.linedefined));
    luaL_addvalue(&out);
}

} // namespace

int vm_traceback_handler(lua_State *L) {
    if (!lua_isstring(L, 1))
        return 1;
    lua_Debug frame;
    int end = first_level;
    while (lua_getstack(L, end, &frame))
        ++end;
    bool cut = end - first_level > frames_from_top + frames_from_bottom;

    luaL_Buffer out;
    luaL_buffinit(L, &out);
    lua_pushvalue(L, 1);
    luaL_addvalue(&out);
    luaL_addstring(&out, "\nstack traceback:");
    for (int level = first_level; level < end; ++level) {
        if (cut && level == first_level + frames_from_top) {
            luaL_addstring(&out, "\n\t...");
            level = end - frames_from_bottom;
        }
        lua_getstack(L, level, &frame);
        add_frame(L, out, frame);
    }
    luaL_pushresult(&out);
    return 1;
}
