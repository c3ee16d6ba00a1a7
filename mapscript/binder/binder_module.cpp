// binder_module.cpp - the target table of free functions.
#include "binder/binder_module.h"

extern "C" {
#include <lua.h>
}

namespace binder {

namespace {

// Pushes the named table of the global table, making it when missing.
void push_named_table(lua_State *L, const char *table_name) {
    lua_pushstring(L, table_name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, table_name);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

} // namespace

bool module::add(const char *name, const form &f) {
    if (!table_name_) {
        lua_pushstring(L_, name);
        bool added = add_form(L_, LUA_GLOBALSINDEX, name, lua_tostring(L_, -1), 1, f);
        lua_pop(L_, 1);
        return added;
    }
    push_named_table(L_, table_name_);
    lua_pushfstring(L_, "%s.%s", table_name_, name);
    bool added = add_form(L_, lua_gettop(L_) - 1, name, lua_tostring(L_, -1), 1, f);
    lua_pop(L_, 2);
    return added;
}

} // namespace binder
