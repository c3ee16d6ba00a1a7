// binder_args.h - converting Lua values to C++ parameters and C++ results back
// to Lua values, by the C++ type.
//
// Parameter types and the Lua values they take:
//   int32_t                 a number, truncated toward zero (saturating)
//   float                   a number
//   bool                    true or false
//   const char *            a string, or nil (passed as a null pointer)
//   binder::text            a string only; nil is refused
//   T, const T &            an object of the class bound over T; nil refused
//   const T *               such an object, or nil (passed as a null pointer)
//   T &                     such an object, changed in place (method self)
// Objects taken by value, const reference or pointer are copied first, so a
// function that re-enters the VM cannot see its arguments collected.
//
// Result types: void, int32_t, float, bool, const char * (null gives nil), a
// bound class T (a new object holding a copy), and std::tuple of these for
// several results.
#pragma once

#include "binder/binder_kinds.h"
#include "binder/binder_match.h"
#include "binder/binder_object.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>

extern "C" {
#include <lua.h>
}

namespace binder {

// A text parameter that refuses nil.
struct text {
    const char *chars;
};

// Truncation toward zero that stays defined for every number: NaN gives 0 and
// numbers beyond the 32-bit range give its nearest end.
inline int32_t to_int32(lua_Number n) {
    if (std::isnan(n))
        return 0;
    if (n >= static_cast<lua_Number>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (n <= static_cast<lua_Number>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(n);
}

// ---- parameters ----------------------------------------------------------
// arg<P>::k is the kind; get() converts an argument that matched the kind into
// a trivially destructible holder; pass() gives the function its parameter.
// fetch() checks and converts in one step (false when the kind does not
// match), for callers that need no overload choice.

template <class P> struct arg;

template <> struct arg<int32_t> {
    static constexpr kind k{kind_code::integer, nullptr};
    using holder = int32_t;
    static holder get(lua_State *L, int i) { return to_int32(lua_tonumber(L, i)); }
    static int32_t pass(holder h) { return h; }
};

template <> struct arg<float> {
    static constexpr kind k{kind_code::number, nullptr};
    using holder = float;
    static holder get(lua_State *L, int i) { return static_cast<float>(lua_tonumber(L, i)); }
    static float pass(holder h) { return h; }
};

template <> struct arg<bool> {
    static constexpr kind k{kind_code::boolean, nullptr};
    using holder = bool;
    static holder get(lua_State *L, int i) { return lua_toboolean(L, i) != 0; }
    static bool pass(holder h) { return h; }
};

template <> struct arg<const char *> {
    static constexpr kind k{kind_code::text_or_nil, nullptr};
    using holder = const char *;
    static holder get(lua_State *L, int i) { return lua_tostring(L, i); } // null for nil
    static const char *pass(holder h) { return h; }
};

template <> struct arg<text> {
    static constexpr kind k{kind_code::text, nullptr};
    using holder = text;
    static holder get(lua_State *L, int i) { return text{lua_tostring(L, i)}; }
    static text pass(holder h) { return h; }
};

template <class T> struct object_arg {
    static_assert(bindable_value<T>, "bound values must be trivially copyable and destructible");
    static constexpr kind k{kind_code::object, &class_of<T>};
    using holder = T;
    static holder get(lua_State *L, int i) { return *to_object<T>(L, i); }
};

template <class T> struct arg : object_arg<T> {
    static T pass(const T &h) { return h; }
};

template <class T> struct arg<const T &> : object_arg<T> {
    static const T &pass(const T &h) { return h; }
};

template <class T> struct arg<T &> {
    static constexpr kind k{kind_code::object, &class_of<T>};
    using holder = T *;
    static holder get(lua_State *L, int i) { return to_object<T>(L, i); }
    static T &pass(holder h) { return *h; }
};

// Holds a copy and whether one was given; passes a pointer to the copy.
template <class T> struct optional_copy {
    bool present;
    T value;
};

template <class T> struct arg<const T *> {
    static constexpr kind k{kind_code::object_or_nil, &class_of<T>};
    using holder = optional_copy<T>;
    static holder get(lua_State *L, int i) {
        const T *object = to_object<T>(L, i);
        return object ? holder{true, *object} : holder{false, T{}};
    }
    static const T *pass(const holder &h) { return h.present ? &h.value : nullptr; }
};

// Checks and converts in one step: false when the value at `i` does not
// match the kind. Objects are found once instead of checked, then found.
template <class P> struct fetch_arg {
    static bool fetch(lua_State *L, int i, typename arg<P>::holder &out) {
        if (!matches(L, i, arg<P>::k))
            return false;
        out = arg<P>::get(L, i);
        return true;
    }
};

template <class T> struct fetch_arg<const T &> {
    static bool fetch(lua_State *L, int i, T &out) {
        const T *object = to_object<T>(L, i);
        if (object)
            out = *object;
        return object != nullptr;
    }
};

// ---- results -------------------------------------------------------------
// result<R>::push pushes the result and returns how many values it pushed.

template <class R> struct result {
    static int push(lua_State *L, const R &value) {
        push_object(L, value);
        return 1;
    }
};

template <> struct result<int32_t> {
    static int push(lua_State *L, int32_t value) {
        lua_pushinteger(L, value);
        return 1;
    }
};

template <> struct result<float> {
    static int push(lua_State *L, float value) {
        lua_pushnumber(L, value);
        return 1;
    }
};

template <> struct result<bool> {
    static int push(lua_State *L, bool value) {
        lua_pushboolean(L, value ? 1 : 0);
        return 1;
    }
};

template <> struct result<const char *> {
    static int push(lua_State *L, const char *value) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
        return 1;
    }
};

template <class... R> struct result<std::tuple<R...>> {
    static int push(lua_State *L, const std::tuple<R...> &values) {
        return std::apply([L](const R &...each) { return (result<R>::push(L, each) + ...); }, values);
    }
};

} // namespace binder
