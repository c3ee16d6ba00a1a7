// vm_bounded_library.cpp - unpack, table.insert and math.random with their
// counts kept in range, and string.gfind as the guarded gmatch.
#include "vm/vm_bounded_library.h"

#include "vm/vm_guard.h"

#include <climits>
#include <cmath>
#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Entries table.insert moves between two guard checks: some tens of
// microseconds of moving.
constexpr int moves_per_check = 4096;

// The length of the table at index 1, as Lua's table functions take it.
int table_length(lua_State *L) { return static_cast<int>(lua_objlen(L, 1)); }

int bounded_unpack(lua_State *L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int first = luaL_optint(L, 2, 1);
    int last = lua_isnoneornil(L, 3) ? table_length(L) : luaL_checkint(L, 3);
    if (first > last)
        return 0;
    // Counted wide: in int, last - first + 1 overflows for the widest
    // ranges, and the compiler may take that for impossible.
    long long count = static_cast<long long>(last) - first + 1;
    if (count >= INT_MAX || !lua_checkstack(L, static_cast<int>(count)))
        return luaL_error(L, "too many results to unpack");
    int n = static_cast<int>(count);
    for (int i = 0; i < n; ++i)
        lua_rawgeti(L, 1, first + i);
    return n;
}

int bounded_insert(lua_State *L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int end = table_length(L) + 1; // the first empty place
    int pos = end;
    switch (lua_gettop(L)) {
    case 2:
        break;
    case 3: {
        pos = luaL_checkint(L, 2);
        if (pos > end)
            end = pos;
        int moves = 0;
        for (int i = end; i > pos; --i) { // t[i] = t[i - 1], from the top down
            lua_rawgeti(L, 1, i - 1);
            lua_rawseti(L, 1, i);
            if (++moves == moves_per_check) {
                moves = 0;
                vm_guard_check(L);
            }
        }
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    lua_rawseti(L, 1, pos);
    return 0;
}

int bounded_random(lua_State *L) {
    // As Lua's: the '%' avoids r == 1, where rand() may reach RAND_MAX.
    lua_Number r = static_cast<lua_Number>(std::rand() % RAND_MAX) / static_cast<lua_Number>(RAND_MAX);
    switch (lua_gettop(L)) {
    case 0:
        lua_pushnumber(L, r);
        break;
    case 1: {
        int upper = luaL_checkint(L, 1);
        luaL_argcheck(L, 1 <= upper, 1, "interval is empty");
        lua_pushnumber(L, std::floor(r * upper) + 1);
        break;
    }
    case 2: {
        int lower = luaL_checkint(L, 1);
        int upper = luaL_checkint(L, 2);
        luaL_argcheck(L, lower <= upper, 2, "interval is empty");
        lua_Number width = static_cast<lua_Number>(upper) - lower + 1; // exact in a double
        lua_pushnumber(L, std::floor(r * width) + lower);
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments");
    }
    return 1;
}

// Sets field `name` of the table `library` (a global) to f.
void replace(lua_State *L, const char *library, const char *name, lua_CFunction f) {
    lua_getfield(L, LUA_GLOBALSINDEX, library);
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, f);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

} // namespace

void vm_bounded_library_open(lua_State *L) {
    int top = lua_gettop(L);
    lua_pushcfunction(L, bounded_unpack);
    lua_setfield(L, LUA_GLOBALSINDEX, "unpack");
    replace(L, "table", "insert", bounded_insert);
    replace(L, "math", "random", bounded_random);

    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "gmatch");
        lua_setfield(L, -2, "gfind");
    }
    lua_settop(L, top);
}
