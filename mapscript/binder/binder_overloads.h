// binder_overloads.h - one bound name with all its forms (overloads), and the
// dispatcher that picks the form a call matches.
//
// A name's forms live in a plain block of Lua memory (an upvalue of the
// dispatching closure), so a Lua error during registration or dispatch leaves
// nothing to clean up. The dispatcher takes the first form, in registration
// order, whose parameter count and kinds match; when none does it raises
// "no form of <name> takes (<kinds got>); forms: ...".
#pragma once

#include "binder/binder_args.h"
#include "binder/binder_kinds.h"
#include "binder/binder_match.h"

#include <tuple>
#include <type_traits>
#include <utility>

struct lua_State;

namespace binder {

using erased_fn = void (*)();
using call_fn = int (*)(lua_State *L, erased_fn fn, int first);

// One form: its parameter kinds and how to call it. `first` is the stack
// index of the first script argument (2 for a constructor called through its
// class table).
struct form {
    int arity;
    kind kinds[max_params];
    call_fn call;
    erased_fn fn;
};

struct overload_set {
    int first; // stack index of the first argument
    int count;
    form forms[max_forms];
};

// Calls R fn(A...) with arguments converted from the stack, then pushes its
// results. Arguments are converted into trivially destructible holders before
// the call and results are pushed after it, so the Lua errors that pushing
// may raise jump over nothing that needs a destructor; C++ exceptions stop
// at run_guarded and become Lua errors afterwards.
template <class R, class... A> struct invoker {
    static_assert(sizeof...(A) <= max_params, "too many parameters for the binder");

    static form make(R (*fn)(A...)) {
        form f{static_cast<int>(sizeof...(A)), {arg<A>::k...}, &call, reinterpret_cast<erased_fn>(fn)};
        return f;
    }

    static int call(lua_State *L, erased_fn erased, int first) {
        return call_with(L, reinterpret_cast<R (*)(A...)>(erased), first, std::index_sequence_for<A...>{});
    }

private:
    template <size_t... I>
    static int call_with(lua_State *L, R (*fn)(A...), int first, std::index_sequence<I...>) {
        std::tuple<typename arg<A>::holder...> held{arg<A>::get(L, first + static_cast<int>(I))...};
        static_assert(std::is_trivially_destructible_v<decltype(held)>, "holders must need no clean-up");
        if constexpr (std::is_void_v<R>) {
            if (!run_guarded([&] { fn(arg<A>::pass(std::get<I>(held))...); }))
                raise_exception(L);
            return 0;
        } else {
            static_assert(std::is_trivially_destructible_v<R>, "results must need no clean-up");
            R value{};
            if (!run_guarded([&] { value = fn(arg<A>::pass(std::get<I>(held))...); }))
                raise_exception(L);
            return result<R>::push(L, value);
        }
    }
};

template <class R, class... A> form make_form(R (*fn)(A...)) { return invoker<R, A...>::make(fn); }

// Adds `f` to the forms of table[key] (the table at absolute stack index
// `table`), creating the dispatching closure when the key holds none yet.
// `display` names the function in error messages. False when the name has
// max_forms forms already.
bool add_form(lua_State *L, int table, const char *key, const char *display, int first, const form &f);

// The dispatching closure's C function (upvalue 1: the overload_set block,
// upvalue 2: the display name).
int dispatch(lua_State *L);

// The name a script calls the bound function at `index` by ("vector.length",
// "FindEntityByName"), or null when the value there is no bound function.
// The text lives as long as the function. For the profiler: every call into
// the host through the script API passes a dispatcher.
const char *bound_name(lua_State *L, int index);

} // namespace binder
