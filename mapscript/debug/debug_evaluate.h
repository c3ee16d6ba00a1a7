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
// Pitfall: the expression runs with the hooks the paused call has. Paused at
// a breakpoint Lua runs no hook inside a hook, so neither the runaway guard
// nor breakpoints see it: an endless loop typed in the editor holds the
// server as any breakpoint does.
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

} // namespace mapscript::debug
