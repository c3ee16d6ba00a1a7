// known_names.cpp - names of the script API and suggestions for misspellings.
#include "known_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace mscheck {

namespace {

// More edits than this and a name is not a misspelling of another.
constexpr size_t max_edits = 2;

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string lowered(const std::string &s) {
    std::string out(s);
    for (char &c : out)
        c = lower(c);
    return out;
}

// Edit distance (insertions, deletions, changes and swaps of neighbours)
// of two lowered names, or `limit` + 1 when it is more
// than `limit`: only the band of cells within `limit` of the diagonal can
// stay within it, so the cost is the length times the band, not the
// lengths' product.
size_t bounded_distance(const std::string &a, const std::string &b, size_t limit) {
    size_t over = limit + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit)
        return over;
    std::vector<size_t> before(b.size() + 1, over), previous(b.size() + 1, over), current(b.size() + 1, over);
    for (size_t j = 0; j <= std::min(b.size(), limit); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        std::fill(current.begin(), current.end(), over);
        if (i <= limit)
            current[0] = i;
        size_t first = i > limit ? i - limit : 1;
        size_t last = std::min(b.size(), i + limit);
        size_t best = current[0];
        for (size_t j = first; j <= last; ++j) {
            size_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitute, over});
            // Two neighbours swapped ("lenght") are one slip of the fingers.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
            best = std::min(best, current[j]);
        }
        if (best > limit)
            return over;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], over);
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
void consider(const std::string &name_lower, const std::string &candidate, const std::string &candidate_lower,
              std::string &best, size_t &best_distance) {
    size_t distance = bounded_distance(name_lower, candidate_lower, best_distance);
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
    std::string best, name_lower = lowered(name);
    size_t best_distance = allowed + 1;
    for (const std::string &candidate : known) {
        size_t length_gap = candidate.size() > name.size() ? candidate.size() - name.size()
                                                            : name.size() - candidate.size();
        if (length_gap <= allowed)
            consider(name_lower, candidate, lowered(candidate), best, best_distance);
    }
    return best;
}

namespace {

// A name is cut into this many pieces: one more than the most edits.
constexpr size_t piece_count = max_edits + 1;

// Where piece `i` of a name of `length` characters starts.
size_t piece_start(size_t length, size_t i) { return length * i / piece_count; }

// The index key of a piece: the name's length and the piece's number in
// front of its text, written into `key` (kept by callers to spare
// allocations).
void piece_key(size_t length, size_t i, std::string_view piece, std::string &key) {
    key.clear();
    for (size_t shift = 0; shift < sizeof length * 8; shift += 8)
        key += static_cast<char>((length >> shift) & 0xFF);
    key += static_cast<char>(i);
    key.append(piece);
}

} // namespace

name_suggester::name_suggester(const std::set<std::string> &known) {
    for (const std::string &name : known)
        names_.push_back({name, lowered(name)});
    seen_.assign(names_.size(), 0);
    std::string key;
    for (uint32_t id = 0; id < names_.size(); ++id) {
        const std::string &lower_name = names_[id].second;
        size_t length = lower_name.size();
        if (length < piece_count) {
            short_.push_back(id);
            continue;
        }
        for (size_t i = 0; i < piece_count; ++i) {
            size_t start = piece_start(length, i), end = piece_start(length, i + 1);
            piece_key(length, i, std::string_view(lower_name).substr(start, end - start), key);
            pieces_[key].push_back(id);
        }
    }
}

std::string name_suggester::closest(const std::string &name) {
    auto kept = answers_.find(name);
    if (kept != answers_.end())
        return kept->second;
    size_t allowed = allowed_edits(name);
    std::string best, name_lower = lowered(name);
    size_t best_distance = allowed + 1;
    ++query_;
    std::string key;
    auto compare = [&](uint32_t id) {
        if (seen_[id] == query_)
            return;
        seen_[id] = query_;
        size_t length = names_[id].second.size();
        size_t gap = length > name.size() ? length - name.size() : name.size() - length;
        if (gap <= allowed)
            consider(name_lower, names_[id].first, names_[id].second, best, best_distance);
    };
    for (uint32_t id : short_)
        compare(id);
    size_t lowest = name.size() > allowed ? name.size() - allowed : 0;
    for (size_t length = std::max(lowest, piece_count); length <= name.size() + allowed; ++length)
        for (size_t i = 0; i < piece_count; ++i) {
            size_t start = piece_start(length, i), size = piece_start(length, i + 1) - start;
            for (size_t shift = 0; shift <= 2 * allowed; ++shift) {
                if (start + shift < allowed || start + shift - allowed + size > name_lower.size())
                    continue;
                piece_key(length, i, std::string_view(name_lower).substr(start + shift - allowed, size), key);
                auto found = pieces_.find(key);
                if (found != pieces_.end())
                    for (uint32_t id : found->second)
                        compare(id);
            }
        }
    answers_.emplace(name, best);
    return best;
}

} // namespace mscheck
