// known_names.cpp - names of the script API and suggestions for misspellings.
#include "known_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace mscheck {

namespace {

// More edits than this and a name is not a misspelling of another.
constexpr size_t max_edits = 2;

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Levenshtein distance ignoring case.
size_t edit_distance(const std::string &a, const std::string &b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            size_t substitute = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::set<std::string> global_names(lua_State *L) {
    std::set<std::string> names{"this"};
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING)
            names.insert(lua_tostring(L, -1));
    }
    return names;
}

std::string closest_name(const std::string &name, const std::set<std::string> &known) {
    // Short names have too many neighbours to suggest one.
    size_t allowed = std::min(max_edits, name.size() / 4);
    std::string best;
    size_t best_distance = allowed + 1;
    for (const std::string &candidate : known) {
        size_t length_gap = candidate.size() > name.size() ? candidate.size() - name.size()
                                                            : name.size() - candidate.size();
        if (length_gap > allowed)
            continue;
        size_t distance = edit_distance(name, candidate);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace mscheck
