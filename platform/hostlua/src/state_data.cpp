// state_data.cpp - the per-state record, kept in the Lua registry.
#include "state_data.h"

#include <new>

extern "C" {
#include <lua.h>
}

namespace hostlua {

namespace {

// Its address is the registry key: unique in the process, never a string
// that a script could also use.
const char registry_key = 0;

// Lua 5.1 aligns userdata blocks like this union (its default
// LUAI_USER_ALIGNMENT_T); the record is built in place in such a block.
union LuaUserAlignment {
    double number;
    void *pointer;
    long integer;
};
static_assert(alignof(StateData) <= alignof(LuaUserAlignment),
              "the record must fit Lua's userdata alignment");

struct Lookup {
    bool create = false;
    StateData *data = nullptr;
};

int destroy_record(lua_State *L) {
    auto *data = static_cast<StateData *>(lua_touserdata(L, 1));
    if (data)
        data->~StateData();
    return 0;
}

// Pushes the record's userdata (or nil) on the stack.
void push_record(lua_State *L) {
    lua_pushlightuserdata(L, const_cast<char *>(&registry_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Creates the record with its __gc and files it in the registry. The record
// is constructed before anything else can raise, so __gc never meets a block
// that holds no record.
void create_record(lua_State *L, Lookup *lookup) {
    void *block = lua_newuserdata(L, sizeof(StateData));
    auto *data = new (block) StateData();
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, destroy_record);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, const_cast<char *>(&registry_key));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lookup->data = data;
}

// Runs under lua_cpcall: an allocation failure inside Lua raises an error,
// which must end in the protected call and never unwind through C++ frames.
int lookup_protected(lua_State *L) {
    auto *lookup = static_cast<Lookup *>(lua_touserdata(L, 1));
    push_record(L);
    lookup->data = static_cast<StateData *>(lua_touserdata(L, -1));
    if (!lookup->data && lookup->create)
        create_record(L, lookup);
    return 0;
}

StateData *find_record(lua_State *L, bool create) {
    if (!L)
        return nullptr;
    Lookup lookup;
    lookup.create = create;
    if (lua_cpcall(L, lookup_protected, &lookup) != 0) {
        lua_pop(L, 1);
        return nullptr;
    }
    return lookup.data;
}

} // namespace

StateData *state_data(lua_State *L) { return find_record(L, true); }

StateData *existing_state_data(lua_State *L) { return find_record(L, false); }

} // namespace hostlua
