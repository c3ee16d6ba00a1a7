// binder_match.h - checking Lua values against parameter kinds, naming what a
// call got, and raising the binder's Lua errors.
//
// Raising: every raise_* function ends in a Lua error (longjmp). Call them
// only from a frame that holds nothing with a destructor; they format into
// fixed buffers for that reason.
#pragma once

#include "binder/binder_kinds.h"

#include <cstddef>
#include <exception>
#include <new>
#include <stdexcept>

struct lua_State;

namespace binder {

// Room for one error message; longer ones are cut.
constexpr size_t message_size = 1024;

// A fixed buffer that texts are appended to, cut at its end.
struct message_buffer {
    char chars[message_size] = {};
    size_t used = 0;

    void append(const char *text);
    void append_kind(const kind &k);            // "integer", "vector or nil" ...
    void append_value(lua_State *L, int index); // "number", "nil", "entity" ...
};

// True when the value at `index` can be passed as a parameter of kind `k`.
bool matches(lua_State *L, int index, const kind &k);

[[noreturn]] void raise_message(lua_State *L, const message_buffer &message);

// Thrown by a bound function that refuses on purpose: its text alone is the
// Lua error, without the note that a bound function threw.
struct script_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raised after a C++ exception was caught: the exception's text (kept by
// remember_exception, which runs inside the catch) becomes the Lua error;
// `deliberate` marks a script_error. A std::bad_alloc (memory the system or
// the script's memory budget refused) becomes "not enough memory", the error
// Lua raises for its own memory.
void remember_exception(const char *what, bool deliberate = false) noexcept;
void remember_out_of_memory() noexcept;
[[noreturn]] void raise_exception(lua_State *L);

// Runs `body`; a C++ exception stops at this frame and gives false. No C++
// exception may unwind through Lua's C frames.
template <class F> bool run_guarded(F &&body) noexcept {
    try {
        body();
        return true;
    } catch (const std::bad_alloc &) {
        remember_out_of_memory();
    } catch (const script_error &e) {
        remember_exception(e.what(), true);
    } catch (const std::exception &e) {
        remember_exception(e.what());
    } catch (...) {
        remember_exception("unknown C++ exception");
    }
    return false;
}

} // namespace binder
