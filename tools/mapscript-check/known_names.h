// known_names.h - the global names a map script may read without defining
// them, and the nearest of them to a misspelt name.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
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
// asked once per unknown name, at a cost that does not grow with the set:
// a name within two edits of a known one keeps one of the known name's
// three pieces (first, middle and last third) unchanged, shifted by at most
// the edits, so only the known names that share such a piece are compared.
// (Two swaps of neighbours across pieces' borders can hide a name: then no
// suggestion, never a wrong one.) Each name's answer is kept.
class name_suggester {
public:
    explicit name_suggester(const std::set<std::string> &known);
    std::string closest(const std::string &name);

private:
    std::vector<std::pair<std::string, std::string>> names_; // name, lowered; sorted by name
    std::unordered_map<std::string, std::vector<uint32_t>> pieces_; // length, piece number, piece -> names
    std::vector<uint32_t> short_;                                   // names too short to cut in three
    std::vector<uint32_t> seen_;                                    // per name: the query that last compared it
    uint32_t query_ = 0;
    std::map<std::string, std::string> answers_;
};

} // namespace mscheck
