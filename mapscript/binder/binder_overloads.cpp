// binder_overloads.cpp - registering forms under a name and dispatching calls.
#include "binder/binder_overloads.h"

extern "C" {
#include <lua.h>
}

namespace binder {

namespace {

// The count is compared first, so kinds are read only for arguments that are there; a negative
// `given` equals no arity. Forms are not ranked: the integer and number kinds both accept any Lua
// number, so of two forms differing only in that, the one registered first wins.
bool form_matches(lua_State *L, const form &f, int first, int given) {
    if (f.arity != given)
        return false;
    for (int i = 0; i < f.arity; ++i)
        if (!matches(L, first + i, f.kinds[i]))
            return false;
    return true;
}

void append_form(message_buffer &message, const char *name, const form &f) {
    message.append(name);
    message.append("(");
    for (int i = 0; i < f.arity; ++i) {
        if (i > 0)
            message.append(", ");
        message.append_kind(f.kinds[i]);
    }
    message.append(")");
}

// Formats into a fixed buffer, as the Lua error jumps out of this frame without running
// destructors. A text reads like "no form of add takes (number, nil); forms: add(integer,
// integer)".
[[noreturn]] void raise_mismatch(lua_State *L, const overload_set &set, int given) {
    const char *name = lua_tostring(L, lua_upvalueindex(2));
    message_buffer message;
    message.append("no form of ");
    message.append(name);
    message.append(" takes (");
    for (int i = 0; i < given; ++i) {
        if (i > 0)
            message.append(", ");
        message.append_value(L, set.first + i);
    }
    message.append("); forms: ");
    for (int i = 0; i < set.count; ++i) {
        if (i > 0)
            message.append(", ");
        append_form(message, name, set.forms[i]);
    }
    raise_message(L, message);
}

// The overload set of the dispatcher at the top of the stack, or null when
// the value there is something else.
overload_set *set_of_dispatcher(lua_State *L) {
    // Checked before the upvalue is read, since only a dispatcher is known to keep an overload_set
    // in upvalue 1.
    if (lua_tocfunction(L, -1) != &dispatch)
        return nullptr;
    lua_getupvalue(L, -1, 1);
    auto *set = static_cast<overload_set *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return set;
}

// `table` must be an absolute or pseudo index, as the pushes here shift relative ones. The
// returned pointer outlives the stack slot because the closure holds the block and the table holds
// the closure.
overload_set *new_dispatcher(lua_State *L, int table, const char *key, const char *display, int first) {
    auto *set = static_cast<overload_set *>(lua_newuserdata(L, sizeof(overload_set)));
    *set = overload_set{};
    set->first = first;
    lua_pushstring(L, display);
    lua_pushcclosure(L, &dispatch, 2);
    lua_pushstring(L, key);
    // lua_rawset wants the key below the value, so the key moves under the closure.
    lua_insert(L, -2);
    lua_rawset(L, table);
    return set;
}

} // namespace

int dispatch(lua_State *L) {
    const auto *set = static_cast<const overload_set *>(lua_touserdata(L, lua_upvalueindex(1)));
    // With first = 2 and three values on the stack, given is 3 - 1 = 2. On an empty stack it is
    // -1, which fits no form and is reported as no arguments.
    int given = lua_gettop(L) - (set->first - 1);
    for (int i = 0; i < set->count; ++i) {
        const form &f = set->forms[i];
        if (form_matches(L, f, set->first, given))
            return f.call(L, f.fn, set->first);
    }
    raise_mismatch(L, *set, given < 0 ? 0 : given);
}

const char *bound_name(lua_State *L, int index) {
    if (lua_tocfunction(L, index) != &dispatch)
        return nullptr;
    if (!lua_getupvalue(L, index, 2))
        return nullptr;
    const char *name = lua_tostring(L, -1); // anchored by the closure, which holds it
    lua_pop(L, 1);
    return name;
}

bool add_form(lua_State *L, int table, const char *key, const char *display, int first, const form &f) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
    overload_set *set = set_of_dispatcher(L);
    lua_pop(L, 1);
    if (!set)
        set = new_dispatcher(L, table, key, display, first);
    if (set->count >= max_forms)
        return false;
    set->forms[set->count++] = f;
    return true;
}

} // namespace binder
