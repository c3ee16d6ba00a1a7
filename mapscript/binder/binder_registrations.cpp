// binder_registrations.cpp - the registration listener of a Lua state.
#include "binder/binder_registrations.h"

extern "C" {
#include <lua.h>
}

namespace binder {

namespace {

// The listener lives in the registry under this address: two light
// userdata, the function and its context, in a small block.
char listener_key;

struct listener_block {
    registration_listener listener;
    void *context;
};

} // namespace

void listen_to_registrations(lua_State *L, registration_listener listener, void *context) {
    lua_pushlightuserdata(L, &listener_key);
    if (listener) {
        auto *block = static_cast<listener_block *>(lua_newuserdata(L, sizeof(listener_block)));
        *block = listener_block{listener, context};
    } else {
        lua_pushnil(L);
    }
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void note_registration(lua_State *L, const registration &r) {
    lua_pushlightuserdata(L, &listener_key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const auto *block = static_cast<const listener_block *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (block)
        block->listener(block->context, r);
}

} // namespace binder
