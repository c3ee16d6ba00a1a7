// debug_set_variable.h - the client changes a value of the paused script.
//
// The target is named as the variables request showed it: a variables
// reference (a frame's locals or upvalues, the globals, an opened table or
// API object) and a name in it. The new value is an expression, run as the
// evaluate request runs one (in the target's frame, under the same budget),
// and its first result is stored:
//   - a local or upvalue in the frame itself (the visible one of its name);
//   - a global or a table field raw, past any metatable, as it was listed
//     ("[3]" names the number key 3, "[true]" the boolean);
//   - an API object's property through the object, so the API's own setter
//     runs and a read-only property is refused with the API's message.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace mapscript::debug {

class Inspector;

struct SetVariableResult {
    bool ok = false;
    nlohmann::json body; // the setVariable response's body when ok
    std::string error;
};

// `arguments` are the request's: variablesReference, name, value.
SetVariableResult set_variable(Inspector &inspector, const nlohmann::json &arguments);

} // namespace mapscript::debug
