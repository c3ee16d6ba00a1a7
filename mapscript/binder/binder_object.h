// binder_object.h - class objects as Lua userdata.
//
// An object is one userdata block: the class identity, then a copy of the C++
// value. Values must be trivially copyable and trivially destructible: Lua
// 5.1 collects blocks without running any destructor, and its errors unwind
// with longjmp, so nothing in a block may need clean-up.
//
// Identity check: only this binder creates userdata with a size in this Lua
// state (the base library's newproxy makes empty ones), so a block at least
// as long as its header whose header names the class is that class's object.
#pragma once

#include "binder/binder_kinds.h"

#include <new>
#include <type_traits>

extern "C" {
#include <lua.h>
}

namespace binder {

// The identity of the class bound over T (one per type in the process).
template <class T> inline class_info class_of{};

template <class T> struct object_block {
    const class_info *cls;
    T value;
};

template <class T> constexpr bool bindable_value =
    std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T> &&
    alignof(object_block<T>) <= alignof(double); // Lua aligns blocks for a double

// True when the value at `index` is an object of the class `cls`.
inline bool is_object(lua_State *L, int index, const class_info *cls) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(const class_info *))
        return false;
    return *static_cast<const class_info *const *>(lua_touserdata(L, index)) == cls;
}

// The value inside the object at `index`, or null when it is no T object.
template <class T> T *to_object(lua_State *L, int index) {
    if (!is_object(L, index, &class_of<T>))
        return nullptr;
    return &static_cast<object_block<T> *>(lua_touserdata(L, index))->value;
}

// Pushes the bound class's metatable (nil before the class was bound).
inline void push_metatable(lua_State *L, const class_info *cls) {
    lua_pushlightuserdata(L, const_cast<class_info *>(cls));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Pushes a new object holding a copy of `value`. May raise a Lua memory error:
// call it only where nothing with a destructor is alive.
template <class T> void push_object(lua_State *L, const T &value) {
    static_assert(bindable_value<T>, "bound values must be trivially copyable and destructible");
    void *memory = lua_newuserdata(L, sizeof(object_block<T>));
    new (memory) object_block<T>{&class_of<T>, value};
    push_metatable(L, &class_of<T>);
    lua_setmetatable(L, -2);
}

} // namespace binder
