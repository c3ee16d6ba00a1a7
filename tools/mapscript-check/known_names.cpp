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

namespace {

// Short names have too many neighbours to suggest one.
size_t allowed_edits(const std::string &name) { return std::min(max_edits, name.size() / 4); }

// Keeps `candidate` when it is nearer than the best so far; of two as
// near, the first in sorted order.
void consider(const std::string &name, const std::string &candidate, std::string &best, size_t &best_distance) {
    size_t distance = edit_distance(name, candidate);
    if (distance < best_distance || (distance == best_distance && !best.empty() && candidate < best)) {
        best = candidate;
        best_distance = distance;
    }
}

} // namespace

std::map<std::string, std::set<std::string>> global_tables(lua_State *L) {
    std::map<std::string, std::set<std::string>> tables;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TTABLE &&
            std::string(lua_tostring(L, -2)) != "_G") {
            std::set<std::string> &keys = tables[lua_tostring(L, -2)];
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                lua_pop(L, 1);
                if (lua_type(L, -1) == LUA_TSTRING)
                    keys.insert(lua_tostring(L, -1));
            }
        }
        lua_pop(L, 1);
    }
    return tables;
}

std::string closest_name(const std::string &name, const std::set<std::string> &known) {
    size_t allowed = allowed_edits(name);
    std::string best;
    size_t best_distance = allowed + 1;
    for (const std::string &candidate : known) {
        size_t length_gap = candidate.size() > name.size() ? candidate.size() - name.size()
                                                            : name.size() - candidate.size();
        if (length_gap <= allowed)
            consider(name, candidate, best, best_distance);
    }
    return best;
}

name_suggester::name_suggester(const std::set<std::string> &known) {
    for (const std::string &name : known)
        by_length_[name.size()].push_back(name);
}

std::string name_suggester::closest(const std::string &name) {
    auto kept = answers_.find(name);
    if (kept != answers_.end())
        return kept->second;
    size_t allowed = allowed_edits(name);
    std::string best;
    size_t best_distance = allowed + 1;
    for (auto it = by_length_.lower_bound(name.size() - allowed);
         it != by_length_.end() && it->first <= name.size() + allowed; ++it)
        for (const std::string &candidate : it->second)
            consider(name, candidate, best, best_distance);
    answers_.emplace(name, best);
    return best;
}

} // namespace mscheck
