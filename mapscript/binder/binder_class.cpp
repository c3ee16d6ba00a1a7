// binder_class.cpp - class tables, metatables and property access.
//
// Layout in the Lua state, per class:
//   registry[cls]        the metatable of the objects
//   metatable.__props    name -> property_def block
//   metatable.__methods  name -> dispatching closure
//   metatable.__class    the class table, also global[name]
// Only raw table access is used, so no script metamethod runs here.
#include "binder/binder_class.h"

#include <cstring>

extern "C" {
#include <lua.h>
}

namespace binder {

namespace {

const char *const props_field = "__props";
const char *const methods_field = "__methods";
const char *const class_field = "__class";


// Relative stack indexes move when a key is pushed; pseudo-indexes do not.
int absolute(lua_State *L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

// table[key] = the value on top (popped), without metamethods.
void raw_set_field(lua_State *L, int table, const char *key) {
    table = absolute(L, table);
    lua_pushstring(L, key);
    lua_insert(L, -2);
    lua_rawset(L, table);
}

void raw_get_field(lua_State *L, int table, const char *key) {
    table = absolute(L, table);
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

// Pushes the field `key` of the class's metatable; false (nothing pushed)
// when the class was not begun in this state.
bool push_class_part(lua_State *L, const class_info *cls, const char *key) {
    push_metatable(L, cls);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    raw_get_field(L, -1, key);
    lua_remove(L, -2);
    return true;
}

// __index: properties first, then methods; anything else is nil. The props
// table holds only property blocks, so a non-null userdata pointer is one.
int index_object(lua_State *L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    // The block may stay on the stack: the getter pushes its result above it
    // and only the top value is returned.
    if (const auto *p = static_cast<const property_def *>(lua_touserdata(L, -1)))
        return p->get(L, *p);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    return 1;
}

[[noreturn]] void raise_about_property(lua_State *L, const class_info *cls, const char *before, const char *after) {
    message_buffer message;
    message.append(before);
    message.append("'");
    message.append(lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?");
    message.append("'");
    message.append(after);
    message.append(cls->name);
    raise_message(L, message);
}

// __newindex: only properties with a setter may be written.
int write_object(lua_State *L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const auto *p = static_cast<const property_def *>(lua_touserdata(L, -1)); // null unless a property
    if (!p || !p->set) {
        const auto *cls = static_cast<const class_info *>(lua_touserdata(L, lua_upvalueindex(2)));
        raise_about_property(L, cls, p ? "property " : "no property ", p ? " is read-only in " : " to write in ");
    }
    return p->set(L, *p); // the block left on the stack is dropped with the call
}

void new_hidden_metatable(lua_State *L, const char *name) {
    lua_newtable(L);
    lua_pushstring(L, name);
    raw_set_field(L, -2, "__metatable");
}

} // namespace

const char *meta_name(meta op) {
    switch (op) {
    case meta::add:
        return "__add";
    case meta::sub:
        return "__sub";
    case meta::mul:
        return "__mul";
    case meta::div:
        return "__div";
    case meta::eq:
        return "__eq";
    case meta::tostring:
        return "__tostring";
    }
    return "__unknown";
}

void begin_class(lua_State *L, class_info *cls, const char *name) {
    std::strncpy(cls->name, name, sizeof cls->name - 1);
    cls->name[sizeof cls->name - 1] = '\0';

    new_hidden_metatable(L, name);
    int mt = lua_gettop(L);
    lua_pushstring(L, name);
    raw_set_field(L, mt, "__name");
    lua_newtable(L);
    int props = lua_gettop(L);
    lua_newtable(L);
    int methods = lua_gettop(L);

    lua_pushvalue(L, props);
    lua_pushvalue(L, methods);
    lua_pushcclosure(L, &index_object, 2);
    raw_set_field(L, mt, "__index");
    lua_pushvalue(L, props);
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, &write_object, 2);
    raw_set_field(L, mt, "__newindex");
    lua_pushvalue(L, methods);
    raw_set_field(L, mt, methods_field);
    lua_pushvalue(L, props);
    raw_set_field(L, mt, props_field);
    lua_settop(L, mt);

    // The class table: callable (constructors go into its metatable's __call).
    lua_newtable(L);
    new_hidden_metatable(L, name);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    raw_set_field(L, mt, class_field);
    raw_set_field(L, LUA_GLOBALSINDEX, name);

    lua_pushlightuserdata(L, cls);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool add_property(lua_State *L, const class_info *cls, const char *name, const property_def &p) {
    if (!push_class_part(L, cls, props_field))
        return false;
    auto *block = static_cast<property_def *>(lua_newuserdata(L, sizeof(property_def)));
    *block = p;
    raw_set_field(L, -2, name);
    lua_pop(L, 1);
    return true;
}

bool add_method(lua_State *L, const class_info *cls, const char *name, const form &f) {
    if (!push_class_part(L, cls, methods_field))
        return false;
    lua_pushfstring(L, "%s:%s", cls->name, name);
    bool added = add_form(L, lua_gettop(L) - 1, name, lua_tostring(L, -1), 1, f);
    lua_pop(L, 2);
    return added;
}

bool add_metamethod(lua_State *L, const class_info *cls, meta op, const form &f) {
    push_metatable(L, cls);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pushfstring(L, "%s.%s", cls->name, meta_name(op));
    bool added = add_form(L, lua_gettop(L) - 1, meta_name(op), lua_tostring(L, -1), 1, f);
    lua_pop(L, 2);
    return added;
}

bool add_constructor(lua_State *L, const class_info *cls, const form &f) {
    if (!push_class_part(L, cls, class_field))
        return false;
    if (!lua_getmetatable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    // Called through the class table: argument 1 is the table itself.
    bool added = add_form(L, lua_gettop(L), "__call", cls->name, 2, f);
    lua_pop(L, 2);
    return added;
}

void raise_bad_self(lua_State *L, const class_info *cls) {
    message_buffer message;
    message.append("a property of ");
    message.append(cls->name);
    message.append(" was used on a ");
    message.append_value(L, 1);
    raise_message(L, message);
}

void raise_bad_value(lua_State *L, const class_info *cls, const property_def &p) {
    message_buffer message;
    message.append("property '");
    message.append(lua_tostring(L, 2));
    message.append("' of ");
    message.append(cls->name);
    message.append(" takes ");
    message.append_kind(p.value_kind);
    message.append(", got ");
    message.append_value(L, 3);
    raise_message(L, message);
}

} // namespace binder
