// state_data.h - what the library keeps for each Lua state: the symbols
// defined for the preprocessor and the cause of the last failure.
//
// The record lives in the state's own registry as a userdata whose __gc
// destroys it, so it goes away with lua_close. Keying by the registry rather
// than by the lua_State address matters: a state closed and a new one opened
// at the same address must not inherit the old state's symbols.
#pragma once

#include "include_span.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

struct lua_State;

namespace hostlua {

// Symbol name -> value. std::less<> allows lookups by std::string_view.
using DefineTable = std::map<std::string, std::string, std::less<>>;

struct StateData {
    DefineTable defines;
    std::string last_error;
    // The last successful preprocessing: its includes, and a fingerprint of
    // its output by which lua_compile knows the text it is given.
    std::vector<IncludeSpan> last_includes;
    size_t last_output_hash = 0;
};

// The record of L, created on first use. Null when L is null or when Lua
// could not allocate it.
StateData *state_data(lua_State *L);

// The record of L if one exists; never creates one.
StateData *existing_state_data(lua_State *L);

} // namespace hostlua
