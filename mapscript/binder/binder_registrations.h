// binder_registrations.h - telling a listener what the binder registers, so
// that the script reference is read from the registration itself and cannot
// drift from it.
//
// Use: before registering, set a listener on the state; every function,
// constructor, property, method and operator registered in that state is
// then reported once, with its parameter and result kinds:
//
//   binder::listen_to_registrations(L, &collect, &my_list);
//   api_register(L);                       // collect() sees every member
//   binder::listen_to_registrations(L, nullptr, nullptr);
//
// Pitfalls:
// - Names and class_info pointers in a registration live as long as the
//   registration's texts and classes (the API's names are literals); class
//   names are filled in when the class is begun, which may come after a
//   function that returns its objects was reported: read them afterwards.
// - Without a listener nothing is reported; the cost is one registry lookup
//   per registered member.
#pragma once

#include "binder/binder_kinds.h"
#include "binder/binder_object.h"

#include <cstdint>
#include <tuple>
#include <type_traits>

struct lua_State;

namespace binder {

// Most results one function returns to Lua.
constexpr int max_results = 4;

enum class member : uint8_t { function, constructor, property, method, operator_ };

struct registration {
    member what;
    const char *owner; // the class or table name; null for a global function
    const char *name;  // the member's name; a constructor's is its class's
    int arity;
    kind params[max_params];
    int result_count;
    kind results[max_results];
    bool writable; // properties: has a setter
};

using registration_listener = void (*)(void *context, const registration &r);

// Sets (or with null clears) the listener of this state.
void listen_to_registrations(lua_State *L, registration_listener listener, void *context);

// Reports `r` to the state's listener, if any.
void note_registration(lua_State *L, const registration &r);

// ---- result kinds, by the C++ result type (see binder_args.h) -------------

template <class R> struct result_kinds {
    static constexpr int count = 1;
    static void fill(kind *out) { *out = kind{kind_code::object, &class_of<R>}; }
};
template <> struct result_kinds<void> {
    static constexpr int count = 0;
    static void fill(kind *) {}
};
template <> struct result_kinds<int32_t> {
    static constexpr int count = 1;
    static void fill(kind *out) { *out = kind{kind_code::integer, nullptr}; }
};
template <> struct result_kinds<float> {
    static constexpr int count = 1;
    static void fill(kind *out) { *out = kind{kind_code::number, nullptr}; }
};
template <> struct result_kinds<bool> {
    static constexpr int count = 1;
    static void fill(kind *out) { *out = kind{kind_code::boolean, nullptr}; }
};
template <> struct result_kinds<const char *> {
    static constexpr int count = 1;
    static void fill(kind *out) { *out = kind{kind_code::text_or_nil, nullptr}; }
};
template <class... R> struct result_kinds<std::tuple<R...>> {
    static constexpr int count = (result_kinds<R>::count + ...);
    static void fill(kind *out) { ((result_kinds<R>::fill(out), out += result_kinds<R>::count), ...); }
};

// A registration for a callable member R(A...), the parameters given as
// their kinds.
template <class R, int N>
registration make_registration(member what, const char *owner, const char *name, const kind (&params)[N], int arity) {
    static_assert(result_kinds<R>::count <= max_results, "too many results for the binder");
    registration r{what, owner, name, arity, {}, result_kinds<R>::count, {}, false};
    for (int i = 0; i < arity && i < max_params; ++i)
        r.params[i] = params[i];
    result_kinds<R>::fill(r.results);
    return r;
}

} // namespace binder
