// binder_class.h - binding a C++ value type as a script class.
//
// A class is a callable table in the global table (calling it runs the
// constructor forms) and a metatable shared by its objects: properties are
// read and written through __index and __newindex, methods are found through
// __index, and the operators are metamethods. The metatable is hidden from
// scripts (__metatable), so scripts cannot swap or edit it.
//
// Behaviour scripts see:
// - reading an unknown name gives nil, as for any Lua value;
// - writing an unknown name, or a read-only property, raises a Lua error;
// - a value of the wrong kind for a property raises a Lua error naming both.
#pragma once

#include "binder/binder_args.h"
#include "binder/binder_kinds.h"
#include "binder/binder_match.h"
#include "binder/binder_object.h"
#include "binder/binder_overloads.h"
#include "binder/binder_registrations.h"

#include <type_traits>

struct lua_State;

namespace binder {

// The metamethods a class may define.
enum class meta { add, sub, mul, div, eq, tostring };

// The metamethod's Lua name ("__add" ...).
const char *meta_name(meta op);

struct property_def;
using property_call = int (*)(lua_State *L, const property_def &p);

// One property: how to read it and, unless it is read-only, how to write it.
struct property_def {
    property_call get;
    property_call set; // null: read-only
    erased_fn getter;
    erased_fn setter;
    kind value_kind; // what the setter takes, for its error message
};

// ---- the non-template core (binder_class.cpp) ------------------------------
// Each function works on the class registered under `cls` in this Lua state.

void begin_class(lua_State *L, class_info *cls, const char *name);
bool add_property(lua_State *L, const class_info *cls, const char *name, const property_def &p);
bool add_method(lua_State *L, const class_info *cls, const char *name, const form &f);
bool add_metamethod(lua_State *L, const class_info *cls, meta op, const form &f);
bool add_constructor(lua_State *L, const class_info *cls, const form &f);

[[noreturn]] void raise_bad_self(lua_State *L, const class_info *cls);
[[noreturn]] void raise_bad_value(lua_State *L, const class_info *cls, const property_def &p);

// ---- property access -------------------------------------------------------
// Stack on entry: 1 the object, 2 the property name, 3 the value (writes).

template <class T, class R> struct property_getter {
    static int get(lua_State *L, const property_def &p) {
        const T *self = to_object<T>(L, 1);
        if (!self)
            raise_bad_self(L, &class_of<T>);
        const T copy = *self;
        auto fn = reinterpret_cast<R (*)(const T &)>(p.getter);
        R value{};
        if (!run_guarded([&] { value = fn(copy); }))
            raise_exception(L);
        return result<R>::push(L, value);
    }
};

// S is the setter's self parameter: T & changes the object in place, const
// T & gets a copy (the setter then writes elsewhere, such as host memory).
template <class T, class S, class A> struct property_setter {
    static int set(lua_State *L, const property_def &p) {
        T *self = to_object<T>(L, 1);
        if (!self)
            raise_bad_self(L, &class_of<T>);
        typename arg<A>::holder held{};
        if (!fetch_arg<A>::fetch(L, 3, held))
            raise_bad_value(L, &class_of<T>, p);
        auto fn = reinterpret_cast<void (*)(S, A)>(p.setter);
        bool done;
        if constexpr (std::is_same_v<S, T &>) {
            done = run_guarded([&] { fn(*self, arg<A>::pass(held)); });
        } else {
            const T copy = *self;
            done = run_guarded([&] { fn(copy, arg<A>::pass(held)); });
        }
        if (!done)
            raise_exception(L);
        return 0;
    }
};

// ---- the builder -------------------------------------------------------------
// Registration order: the constructor of class_def first (it makes the class),
// then its members in any order. Names must be texts that outlive the call.
// Each member call that fails (too many forms) clears ok().
template <class T> class class_def {
    static_assert(bindable_value<T>, "bound values must be trivially copyable and destructible");

public:
    class_def(lua_State *L, const char *name) : L_(L) { begin_class(L, &class_of<T>, name); }

    template <class... A> class_def &constructor(T (*make)(A...)) {
        const form f = make_form(make);
        tell<T>(member::constructor, class_of<T>.name, f);
        return note(add_constructor(L_, &class_of<T>, f));
    }

    template <class R> class_def &read_only(const char *name, R (*get)(const T &)) {
        property_def p{&property_getter<T, R>::get, nullptr, reinterpret_cast<erased_fn>(get), nullptr,
                       kind{kind_code::object, nullptr}};
        tell<R>(member::property, name, form{});
        return note(add_property(L_, &class_of<T>, name, p));
    }

    template <class R, class S, class A>
    class_def &read_write(const char *name, R (*get)(const T &), void (*set)(S, A)) {
        static_assert(std::is_same_v<S, T &> || std::is_same_v<S, const T &>, "setter self must be T& or const T&");
        property_def p{&property_getter<T, R>::get, &property_setter<T, S, A>::set,
                       reinterpret_cast<erased_fn>(get), reinterpret_cast<erased_fn>(set), arg<A>::k};
        tell<R>(member::property, name, form{}, true);
        return note(add_property(L_, &class_of<T>, name, p));
    }

    // A method's first parameter is the object (T & or const T &).
    template <class R, class... A> class_def &method(const char *name, R (*fn)(A...)) {
        const form f = make_form(fn);
        tell<R>(member::method, name, f);
        return note(add_method(L_, &class_of<T>, name, f));
    }

    template <class R, class... A> class_def &metamethod(meta op, R (*fn)(A...)) {
        const form f = make_form(fn);
        tell<R>(member::operator_, meta_name(op), f);
        return note(add_metamethod(L_, &class_of<T>, op, f));
    }

    bool ok() const { return ok_; }

private:
    class_def &note(bool added) {
        ok_ = ok_ && added;
        return *this;
    }

    // Reports the member to the state's registration listener, if any.
    template <class R> void tell(member what, const char *name, const form &f, bool writable = false) {
        registration r = make_registration<R>(what, class_of<T>.name, name, f.kinds, f.arity);
        r.writable = writable;
        note_registration(L_, r);
    }

    lua_State *L_;
    bool ok_ = true;
};

} // namespace binder
