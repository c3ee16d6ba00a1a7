// known_names.h - the global names a map script may read without defining
// them, and the nearest of them to a misspelt name.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

namespace mscheck {

// The names in the state's global table: the standard libraries the VM opens
// and the script API as the library registered it; plus `this`, which the
// host's VM_Execute sets.
std::set<std::string> global_names(lua_State *L);

// The known name closest to `name` (ignoring case, at most a few edits
// away), or "" when none is close.
std::string closest_name(const std::string &name, const std::set<std::string> &known);

// The keys of the state's global tables (the libraries the VM opens, the
// API's tables), by table name; `_G` is left out (any global is its key).
std::map<std::string, std::set<std::string>> global_tables(lua_State *L);

// closest_name over a large set (a script's own globals join the API's),
// asked once per unknown name: only names of a near length are compared,
// and each name's answer is kept, so a script with many unknown names costs
// its unknown names times the names of about their length, not times all.
class name_suggester {
public:
    explicit name_suggester(const std::set<std::string> &known);
    std::string closest(const std::string &name);

private:
    std::map<size_t, std::vector<std::pair<std::string, std::string>>> by_length_; // name, lowered

    std::map<std::string, std::string> answers_;
};

} // namespace mscheck
