// known_names.h - the global names a map script may read without defining
// them, and the nearest of them to a misspelt name.
#pragma once

#include <set>
#include <string>

struct lua_State;

namespace mscheck {

// The names in the state's global table: the standard libraries the VM opens
// and the script API as the library registered it; plus `this`, which the
// host's VM_Execute sets.
std::set<std::string> global_names(lua_State *L);

// The known name closest to `name` (ignoring case, at most a few edits
// away), or "" when none is close.
std::string closest_name(const std::string &name, const std::set<std::string> &known);

} // namespace mscheck
