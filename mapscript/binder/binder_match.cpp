// binder_match.cpp - kind checks, value names and the binder's Lua errors.
#include "binder/binder_match.h"

#include "binder/binder_object.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace binder {

namespace {

// The last caught exception's text; one at a time, as the VM runs one call
// at a time on the server thread.
char exception_text[message_size];
bool exception_deliberate = false;
bool out_of_memory = false;

const char *kind_name(kind_code code) {
    switch (code) {
    case kind_code::integer:
        return "integer";
    case kind_code::number:
        return "number";
    case kind_code::boolean:
        return "boolean";
    case kind_code::text:
    case kind_code::text_or_nil:
        return "string";
    case kind_code::object:
    case kind_code::object_or_nil:
        break;
    }
    return "object";
}

bool nil_allowed(kind_code code) { return code == kind_code::text_or_nil || code == kind_code::object_or_nil; }

} // namespace

void message_buffer::append(const char *text) {
    size_t room = sizeof chars - 1 - used;
    size_t length = std::min(std::strlen(text), room);
    std::memcpy(chars + used, text, length);
    used += length;
    chars[used] = '\0';
}

void message_buffer::append_kind(const kind &k) {
    append(k.cls ? k.cls->name : kind_name(k.code));
    if (nil_allowed(k.code))
        append(" or nil");
}

void message_buffer::append_value(lua_State *L, int index) {
    // Objects of bound classes are named by their class; the metatable's
    // __name field holds it (read raw: no script code runs here).
    if (lua_type(L, index) == LUA_TUSERDATA && lua_getmetatable(L, index)) {
        lua_pushliteral(L, "__name");
        lua_rawget(L, -2);
        const char *name = lua_tostring(L, -1);
        append(name ? name : "userdata");
        lua_pop(L, 2);
        return;
    }
    append(lua_typename(L, lua_type(L, index)));
}

bool matches(lua_State *L, int index, const kind &k) {
    int type = lua_type(L, index);
    switch (k.code) {
    case kind_code::integer:
    case kind_code::number:
        return type == LUA_TNUMBER;
    case kind_code::boolean:
        return type == LUA_TBOOLEAN;
    case kind_code::text:
        return type == LUA_TSTRING;
    case kind_code::text_or_nil:
        return type == LUA_TSTRING || type == LUA_TNIL;
    case kind_code::object:
        return is_object(L, index, k.cls);
    case kind_code::object_or_nil:
        return type == LUA_TNIL || is_object(L, index, k.cls);
    }
    return false;
}

void raise_message(lua_State *L, const message_buffer &message) {
    luaL_error(L, "%s", message.chars);
    __builtin_unreachable(); // luaL_error never returns
}

void remember_exception(const char *what, bool deliberate) noexcept {
    out_of_memory = false;
    std::strncpy(exception_text, what ? what : "", sizeof exception_text - 1);
    exception_text[sizeof exception_text - 1] = '\0';
    exception_deliberate = deliberate;
}

void remember_out_of_memory() noexcept { out_of_memory = true; }

void raise_exception(lua_State *L) {
    if (out_of_memory) {
        // As Lua's own: no position, so every refusal reads the same.
        lua_pushliteral(L, "not enough memory");
        lua_error(L);
    }
    if (exception_deliberate)
        luaL_error(L, "%s", exception_text);
    luaL_error(L, "C++ exception in a bound function: %s", exception_text);
    __builtin_unreachable();
}

} // namespace binder
