// debug_evaluate.h - an expression of the client's, run in a paused frame.
//
// The expression sees the frame's locals and upvalues and then the globals:
// it runs with an environment table of its own that holds the frame's
// upvalues and locals (a later local of the same name hides an earlier one,
// as in the code) and reads and writes anything else in the globals.
// Assigning to a local changes the copy only.
//
// "x + 1" is run as "return x + 1"; text that is no expression ("t.n = 3",
// a call with its results dropped) is run as a statement.
//
// The expression runs in a thread of its own, under a budget of its own
// (half a second): paused at a breakpoint, the script's thread stands in a hook,
// where Lua runs no hook, so the runaway guard could not stop it there. Past
// the budget the evaluation fails with "evaluation ran longer than 500 ms
// and was stopped"; the paused script stays paused. Breakpoints do not stop
// inside an evaluation.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

struct lua_State;

namespace mapscript::debug {

class Inspector;

struct EvaluateResult {
    bool ok = false;
    nlohmann::json body;  // the evaluate response's body when ok
    std::string error;    // the error message otherwise
    bool truthy = false;  // the first result is neither nil nor false
};

// Runs `expression` in `frame` of the paused script.
EvaluateResult evaluate(Inspector &inspector, int frame, const std::string &expression);

// The same from inside a protected call on the paused thread: pushes the
// expression's results onto L (none when it has none); false with `error`
// set and L as it was when it fails.
bool push_evaluation(lua_State *L, Inspector &inspector, int frame, const std::string &expression, std::string &error);

// A logpoint's message with each {expression} part replaced by its value
// in the innermost frame, each part evaluated as evaluate() does, under a
// budget of its own; a part that fails shows "{error: ...}".
std::string log_text(Inspector &inspector, const std::string &message);

} // namespace mapscript::debug
