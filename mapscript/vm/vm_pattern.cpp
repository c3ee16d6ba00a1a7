// vm_pattern.cpp - the counted pattern matcher and the four string functions
// over it.
//
// The matching rules, the positions and the error texts are those of Lua
// 5.1's string library, so scripts see no difference; what differs is that
// every step is counted and the recursion is bounded. Frames here hold only
// plain values: a raised error (a failed check, a bad pattern) leaves them
// with longjmp.
#include "vm/vm_pattern.h"

#include <cctype>
#include <cstddef>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// As many captures as Lua 5.1 allows (LUA_MAXCAPTURES).
constexpr int max_captures = 32;

// Both markers are negative, so neither can be mistaken for the length of a closed capture, which
// is zero or more.
constexpr ptrdiff_t capture_unfinished = -1;
constexpr ptrdiff_t capture_position = -2;

constexpr char escape_char = '%';

// Characters that make string.find match a pattern instead of plain text.
const char *const pattern_specials = "^$*+?.([%-";

// init points into the subject, not at a copy. len is a byte count once the capture is closed, and
// one of the two negative markers before that or for a "()" capture.
struct capture {
    const char *init;
    ptrdiff_t len;
};

// Lives on the C stack for one library call. Its pointers lead into Lua strings that a stack slot
// or an upvalue keeps alive meanwhile. Entries of captures at or above level hold stale or unset
// values and must not be read.
struct match_state {
    const char *src_init; // the subject
    const char *src_end;  // one past its last character (a NUL: Lua strings end in one)
    lua_State *L;
    int level;            // captures opened so far, finished or not
    int depth;            // nested match calls
    int steps;            // since the last check
    pattern_check_fn check;
    capture captures[max_captures];
};

// The cctype functions need a value in unsigned char's range, and a plain char above 127 may be
// negative. Set ranges are compared through it as well, so bytes order from 0 to 255.
unsigned char uchar(char c) { return static_cast<unsigned char>(c); }

// ---- step budget ----------------------------------------------------------

void count_steps(match_state *ms, int steps) {
    ms->steps += steps;
    if (ms->steps < pattern_steps_per_check)
        return;
    // Cleared before the call because the check may leave by raising an error. However large the
    // step count added, one call here runs at most one check.
    ms->steps = 0;
    if (ms->check)
        ms->check(ms->L);
}

void count_step(match_state *ms) { count_steps(ms, 1); }

// The check rides along as a userdata upvalue of each function, so states
// with different checks can live in one process.
pattern_check_fn check_of(lua_State *L, int index) {
    // lua_touserdata gives null when the upvalue is not a userdata; the matcher then counts its
    // steps but calls nothing.
    auto *check = static_cast<pattern_check_fn *>(lua_touserdata(L, index));
    return check ? *check : nullptr;
}

void init_state(match_state *ms, lua_State *L, const char *s, size_t length, pattern_check_fn check) {
    ms->check = check;
    ms->L = L;
    ms->src_init = s;
    ms->src_end = s + length;
    ms->level = 0;
    ms->depth = 0;
    ms->steps = 0;
}

// ---- classes --------------------------------------------------------------

int check_capture(match_state *ms, int l) {
    // l arrives as the digit's character: '1' becomes index 0, and '0' becomes -1 and is refused.
    // A capture still open is refused too, as in "(a%1)", since it has no length yet.
    l -= '1';
    if (l < 0 || l >= ms->level || ms->captures[l].len == capture_unfinished)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

// The innermost open capture is the one a ')' closes. In "(a(b)c)" the first ')' finds index 1; by
// the second, index 1 has a length, so the search goes on to index 0. Position captures carry
// their own marker and are passed over.
int capture_to_close(match_state *ms) {
    for (int level = ms->level - 1; level >= 0; --level)
        if (ms->captures[level].len == capture_unfinished)
            return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

// The end of the single-character class at p.
const char *class_end(match_state *ms, const char *p) {
    switch (*p++) {
    case escape_char:
        if (*p == '\0')
            luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            ++p;
        // The body runs before the first test for ']', so a ']' directly after "[" or "[^" is a
        // member of the set: "[]]" is a set holding ']'. The NUL test keeps p from running past
        // the pattern's end.
        do { // up to the closing ']'
            if (*p == '\0')
                luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == escape_char && *p != '\0')
                ++p; // an escaped character, "%]" among them
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// cl is the character after the '%'. An upper-case class letter gives the complement, so "%D"
// accepts what "%d" does not. A character that names no class stands for itself, as in "%.". Class
// 'z' is how a pattern asks for a NUL, because a NUL in the pattern itself ends it.
bool match_class(int c, int cl) {
    int res;
    switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
    }
    if (std::isupper(cl))
        res = !res;
    return res != 0;
}

// p is the '[' of a set, ec its closing ']'.
bool match_bracket_class(int c, const char *p, const char *ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        ++p;
    }
    // p rests on '[' or '^' at first, so the increment steps onto the first member. Each round
    // consumes one member: an escaped class, a range or a single character.
    while (++p < ec) {
        if (*p == escape_char) {
            ++p;
            // sig is the answer for a member, true for a plain set and false after '^'. Falling
            // out of the loop returns the opposite.
            if (match_class(c, uchar(*p)))
                return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // A '-' makes a range only with a character after it inside the set: "[a-z]" is a
            // range, while in "[a-]" the '-' is a plain member. p moves to the upper bound,
            // leaving the lower one at p - 2.
            p += 2;
            if (uchar(*(p - 2)) <= c && c <= uchar(*p))
                return sig;
        } else if (uchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// Tests one subject character against the item from p up to ep, as class_end found it. For a set,
// ep - 1 is the closing ']'. Callers check for the subject's end first, since '.' would accept the
// NUL there.
bool single_match(int c, const char *p, const char *ep) {
    switch (*p) {
    case '.': return true;
    case escape_char: return match_class(c, uchar(*(p + 1)));
    case '[': return match_bracket_class(c, p, ep - 1);
    default: return uchar(*p) == c;
    }
}

// ---- matching ---------------------------------------------------------------

const char *match(match_state *ms, const char *s, const char *p);

// p points at the two delimiters after "%b". With "()" on "(a(b))c" the open count goes 1, 2, 1,
// 0, and the result points at the 'c'.
const char *match_balance(match_state *ms, const char *s, const char *p) {
    if (*p == '\0' || *(p + 1) == '\0')
        luaL_error(ms->L, "unbalanced pattern");
    if (*s != *p)
        return nullptr;
    int b = *p;
    int e = *(p + 1);
    int open = 1;
    const char *start = s;
    while (++s < ms->src_end) {
        // The closing delimiter is tested before the opening one, so a pair of equal delimiters
        // ends at the next occurrence instead of nesting.
        if (*s == e) {
            if (--open == 0) {
                count_steps(ms, static_cast<int>(s - start));
                return s + 1;
            }
        } else if (*s == b) {
            ++open;
        }
        // A long unbalanced stretch must reach the check before it ends. The mask works as a
        // remainder only while pattern_steps_per_check is a power of two.
        if (((s - start) & (pattern_steps_per_check - 1)) == 0)
            count_steps(ms, pattern_steps_per_check);
    }
    return nullptr; // the subject ends out of balance
}

// Longest run first, then one less each time.
const char *max_expand(match_state *ms, const char *s, const char *p, const char *ep) {
    ptrdiff_t i = 0;
    while (s + i < ms->src_end && single_match(uchar(*(s + i)), p, ep)) {
        ++i;
        count_step(ms);
    }
    // Gives back one character per round until the rest of the pattern fits. For "a*ab" on "aaab"
    // the run takes 3; "ab" fails at offset 3 and matches at offset 2. i reaches 0, the empty run,
    // before the search gives up.
    while (i >= 0) {
        if (const char *res = match(ms, s + i, ep + 1))
            return res;
        --i;
    }
    return nullptr;
}

// Shortest run first, then one more each time.
const char *min_expand(match_state *ms, const char *s, const char *p, const char *ep) {
    for (;;) {
        // The rest is tried before another character is taken: "<.->" on "<a><b>" stops at the
        // first '>', giving "<a>". Each try counts at least one step inside match_at, so this loop
        // needs no count of its own.
        if (const char *res = match(ms, s, ep + 1))
            return res;
        if (s < ms->src_end && single_match(uchar(*s), p, ep))
            ++s;
        else
            return nullptr;
    }
}

// The rest of the pattern is matched inside this call, so a failure returns here and the level can
// be taken back before the caller tries another way.
const char *start_capture(match_state *ms, const char *s, const char *p, ptrdiff_t what) {
    int level = ms->level;
    if (level >= max_captures)
        luaL_error(ms->L, "too many captures");
    ms->captures[level].init = s;
    ms->captures[level].len = what;
    ms->level = level + 1;
    const char *res = match(ms, s, p);
    if (!res)
        --ms->level; // undo the capture
    return res;
}

const char *end_capture(match_state *ms, const char *s, const char *p) {
    int l = capture_to_close(ms);
    ms->captures[l].len = s - ms->captures[l].init;
    const char *res = match(ms, s, p);
    // Reopened, so that a different split of the subject can close the same capture again at
    // another place.
    if (!res)
        ms->captures[l].len = capture_unfinished;
    return res;
}

const char *match_capture(match_state *ms, const char *s, int l) {
    l = check_capture(ms, l);
    size_t len = static_cast<size_t>(ms->captures[l].len);
    // A comparison costs by length, so long captures count extra steps. Without this, repeated
    // back references to a huge capture would look almost free.
    count_steps(ms, static_cast<int>(len / 64));
    if (static_cast<size_t>(ms->src_end - s) >= len && std::memcmp(ms->captures[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

// The item at p with its repetition suffix, if any, at s. Returns where the
// rest of the pattern matched to, or null.
const char *match_item(match_state *ms, const char *s, const char *p, const char **next_p, bool *done) {
    // ep is the place after the single-character item, where a repetition suffix would stand. With
    // done true the return value is final, null included; with done false it is the subject
    // position from which match_at continues at next_p.
    const char *ep = class_end(ms, p);
    bool m = s < ms->src_end && single_match(uchar(*s), p, ep);
    *done = true;
    switch (*ep) {
    case '?': {
        // The item is tried as present first. If the rest then fails, the loop in match_at goes on
        // without it from the same s, which spares a second nested call.
        if (m)
            if (const char *res = match(ms, s + 1, ep + 1))
                return res;
        *done = false;
        *next_p = ep + 1;
        return s;
    }
    case '*': return max_expand(ms, s, p, ep);
    // One occurrence is required and already tested by m, so the expansion starts after it and may
    // itself be empty.
    case '+': return m ? max_expand(ms, s + 1, p, ep) : nullptr;
    case '-': return min_expand(ms, s, p, ep);
    default:
        if (!m)
            return nullptr;
        *done = false;
        *next_p = ep;
        return s + 1;
    }
}

// Plain items, "%b", "%f" and back references advance s and p in this loop and use no C stack.
// Captures and repetitions call match again, because they have something to undo or retry when the
// rest fails.
const char *match_at(match_state *ms, const char *s, const char *p) {
    for (;;) { // a loop where the rest of the pattern is the tail
        count_step(ms);
        switch (*p) {
        case '(':
            if (*(p + 1) == ')')
                return start_capture(ms, s, p + 2, capture_position);
            return start_capture(ms, s, p + 1, capture_unfinished);
        case ')':
            return end_capture(ms, s, p + 1);
        case '\0':
            return s; // the end of the pattern: a match
        case '$':
            if (*(p + 1) == '\0')
                return s == ms->src_end ? s : nullptr;
            break; // else an ordinary item
        case escape_char:
            if (*(p + 1) == 'b') {
                s = match_balance(ms, s, p + 2);
                if (!s)
                    return nullptr;
                // Past '%', 'b' and both delimiters. match_balance has already made sure that
                // neither delimiter is the pattern's end.
                p += 4;
                continue;
            }
            if (*(p + 1) == 'f') {
                p += 2;
                if (*p != '[')
                    luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                const char *ep = class_end(ms, p);
                // The frontier matches between two characters and consumes none: the one before
                // must be outside the set and the one at s inside it. Both ends of the subject
                // count as NUL, so "%f[%a]" can match at the very start.
                char previous = (s == ms->src_init) ? '\0' : *(s - 1);
                if (match_bracket_class(uchar(previous), p, ep - 1) ||
                    !match_bracket_class(uchar(*s), p, ep - 1))
                    return nullptr;
                p = ep;
                continue;
            }
            if (std::isdigit(uchar(*(p + 1)))) {
                s = match_capture(ms, s, uchar(*(p + 1)));
                if (!s)
                    return nullptr;
                p += 2;
                continue;
            }
            break; // an escaped class item
        default:
            break;
        }
        bool done = false;
        const char *next_p = p;
        const char *res = match_item(ms, s, p, &next_p, &done);
        if (done)
            return res;
        s = res;
        p = next_p;
    }
}

const char *match(match_state *ms, const char *s, const char *p) {
    // Bounds the C stack, which a script's pattern could otherwise exhaust: each capture or
    // repetition nests another call. The error unwinds past the decrement below, which does no
    // harm as the match_state is given up with it.
    if (++ms->depth > pattern_max_depth)
        luaL_error(ms->L, "pattern too complex");
    const char *res = match_at(ms, s, p);
    --ms->depth;
    return res;
}

// Plain text search, counted per place tried.
const char *find_plain(match_state *ms, const char *s1, size_t l1, const char *s2, size_t l2) {
    if (l2 == 0)
        return s1; // the empty text is everywhere
    if (l2 > l1)
        return nullptr;
    // From here l2 is the length after the first character and l1 the number of places where a
    // match can start. For "ca" in "abcab" they become 1 and 4; memchr finds the 'c' at offset 2
    // and the comparison then reads just the 'a'.
    --l2; // memchr checks the first character
    l1 -= l2;
    const char *init;
    while (l1 > 0 && (init = static_cast<const char *>(std::memchr(s1, *s2, l1))) != nullptr) {
        ++init;
        count_steps(ms, static_cast<int>(1 + l2 / 64));
        if (std::memcmp(init, s2 + 1, l2) == 0)
            return init - 1;
        // Drops the places up to and including the failed one, so memchr stays inside the range
        // where the whole text still fits.
        l1 -= static_cast<size_t>(init - s1);
        s1 = init;
    }
    return nullptr;
}

// ---- captures -----------------------------------------------------------

void push_one_capture(match_state *ms, int i, const char *s, const char *e) {
    // With no captures, index 0 stands for the whole match, which lets "%1" in a gsub replacement
    // work for a pattern without parentheses.
    if (i >= ms->level) {
        if (i == 0) // no captures: the whole match
            lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
        else
            luaL_error(ms->L, "invalid capture index");
        return;
    }
    ptrdiff_t l = ms->captures[i].len;
    if (l == capture_unfinished)
        luaL_error(ms->L, "unfinished capture");
    // Positions are handed to Lua counted from 1.
    if (l == capture_position)
        lua_pushinteger(ms->L, ms->captures[i].init - ms->src_init + 1);
    else
        lua_pushlstring(ms->L, ms->captures[i].init, static_cast<size_t>(l));
}

int push_captures(match_state *ms, const char *s, const char *e) {
    // A null s means the caller does not want the whole match in place of missing captures.
    // string.find passes null because it returns the two positions itself.
    int levels = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; ++i)
        push_one_capture(ms, i, s, e);
    return levels;
}

// ---- the string functions ---------------------------------------------------

// A relative position: negative counts back from the end.
ptrdiff_t relative_position(ptrdiff_t pos, size_t len) {
    // With length 5, -1 becomes 5 and -10 becomes -4, which is then raised to 0.
    if (pos < 0)
        pos += static_cast<ptrdiff_t>(len) + 1;
    return pos >= 0 ? pos : 0;
}

int find_aux(lua_State *L, bool find) {
    size_t l1, l2;
    const char *s = luaL_checklstring(L, 1, &l1);
    const char *p = luaL_checklstring(L, 2, &l2);
    // From here init is a zero-based offset, clamped to 0 .. l1. The end itself is allowed:
    // finding "" in "abc" from 10 starts at offset 3 and returns 4 and 3.
    ptrdiff_t init = relative_position(luaL_optinteger(L, 3, 1), l1) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<size_t>(init) > l1)
        init = static_cast<ptrdiff_t>(l1);
    match_state ms;
    init_state(&ms, L, s, l1, check_of(L, lua_upvalueindex(1)));
    // Text without special characters means the same either way, so it takes the cheaper memchr
    // search even when the caller did not ask for plain.
    if (find && (lua_toboolean(L, 4) || std::strpbrk(p, pattern_specials) == nullptr)) {
        if (const char *s2 = find_plain(&ms, s + init, l1 - static_cast<size_t>(init), p, l2)) {
            lua_pushinteger(L, s2 - s + 1);
            lua_pushinteger(L, static_cast<lua_Integer>(s2 - s + static_cast<ptrdiff_t>(l2)));
            return 2;
        }
    } else {
        bool anchor = *p == '^';
        if (anchor)
            ++p;
        const char *s1 = s + init;
        // The subject's end is tried as a start too, so a pattern that can match nothing still
        // succeeds there. An anchored pattern gets a single try. Steps are not reset between
        // tries, so many short failures still add up to a check.
        do {
            ms.level = 0;
            ms.depth = 0;
            if (const char *res = match(&ms, s1, p)) {
                if (find) {
                    lua_pushinteger(L, s1 - s + 1);
                    lua_pushinteger(L, res - s);
                    return push_captures(&ms, nullptr, nullptr) + 2;
                }
                return push_captures(&ms, s1, res);
            }
        } while (s1++ < ms.src_end && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

int str_find(lua_State *L) { return find_aux(L, true); }

int str_match(lua_State *L) { return find_aux(L, false); }

// Upvalues: 1 the subject, 2 the pattern, 3 the offset where the next search starts, 4 the check.
// A leading '^' gets no special treatment here and matches a literal '^'.
int gmatch_next(lua_State *L) {
    size_t ls;
    const char *s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char *p = lua_tostring(L, lua_upvalueindex(2));
    match_state ms;
    init_state(&ms, L, s, ls, check_of(L, lua_upvalueindex(4)));
    for (const char *src = s + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.src_end;
         ++src) {
        ms.level = 0;
        ms.depth = 0;
        if (const char *e = match(&ms, src, p)) {
            // After an empty match at the subject's end this is the length plus one, which puts
            // the next call's src past src_end and ends the iteration.
            lua_Integer next_start = e - s;
            if (e == src)
                ++next_start; // an empty match moves on by one
            lua_pushinteger(L, next_start);
            lua_replace(L, lua_upvalueindex(3));
            return push_captures(&ms, src, e);
        }
    }
    // No results: a generic for loop reads that as nil and stops.
    return 0;
}

int str_gmatch(lua_State *L) {
    // Also turns a number argument into a string in its stack slot, so the closure's upvalues are
    // strings that gmatch_next can point into.
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushcclosure(L, gmatch_next, 4);
    return 1;
}

void add_replacement_text(match_state *ms, luaL_Buffer *b, const char *s, const char *e) {
    size_t l;
    const char *news = lua_tolstring(ms->L, 3, &l);
    for (size_t i = 0; i < l; ++i) {
        if (news[i] != escape_char) {
            luaL_addchar(b, news[i]);
            continue;
        }
        ++i; // past the escape; at the end it meets the string's NUL, as in Lua
        if (!std::isdigit(uchar(news[i])))
            luaL_addchar(b, news[i]);
        else if (news[i] == '0')
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        else {
            // push_one_capture leaves the value on top of the stack, where luaL_addvalue takes it.
            // '1' maps to index 0; an index without a capture raises an error.
            push_one_capture(ms, news[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
    count_steps(ms, static_cast<int>(l / 16));
}

// The buffer may keep pieces of the result on the Lua stack, so each path must leave exactly one
// value above them for luaL_addvalue. The replacement is read by its absolute index 3, which those
// pieces do not shift.
void add_value(match_state *ms, luaL_Buffer *b, const char *s, const char *e) {
    lua_State *L = ms->L;
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        add_replacement_text(ms, b, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        int n = push_captures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        // The lookup key is the first capture, or the whole match when the pattern has none.
        push_one_capture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        break;
    }
    if (!lua_toboolean(L, -1)) { // nil or false: keep the matched text
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int str_gsub(lua_State *L) {
    size_t srcl;
    const char *src = luaL_checklstring(L, 1, &srcl);
    const char *p = luaL_checkstring(L, 2);
    int tr = lua_type(L, 3);
    // The default is the most matches possible, one before each character and one at the end:
    // replacing "" by "-" in "abc" gives "-a-b-c-" and 4.
    int max_s = luaL_optint(L, 4, static_cast<int>(srcl + 1));
    bool anchor = *p == '^';
    if (anchor)
        ++p;
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    int n = 0;
    match_state ms;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    init_state(&ms, L, src, srcl, check_of(L, lua_upvalueindex(1)));
    while (n < max_s) {
        ms.level = 0;
        ms.depth = 0;
        const char *e = match(&ms, src, p);
        if (e) {
            ++n;
            add_value(&ms, &b, src, e);
        }
        // After an empty match, or none, one character is copied unchanged, so every round but the
        // last moves src forward. "l*" replaced by "x" in "hello" gives "xhxexxox" with 5 matches.
        if (e && e > src) // a match of something: go past it
            src = e;
        else if (src < ms.src_end)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor)
            break;
    }
    // Whatever a reached limit or an anchor left unvisited is copied as it is.
    luaL_addlstring(&b, src, static_cast<size_t>(ms.src_end - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

} // namespace

// string_table must be an absolute index, since the pushes below would shift a relative one.
// Existing fields of these names are overwritten.
void pattern_register(lua_State *L, int string_table, pattern_check_fn check) {
    static const luaL_Reg functions[] = {
        {"find", str_find}, {"match", str_match}, {"gmatch", str_gmatch}, {"gsub", str_gsub}};
    for (const luaL_Reg &function : functions) {
        // Each function owns its copy of the check, which Lua frees along with the closure. gmatch
        // passes its copy on to the iterators it makes.
        auto *stored = static_cast<pattern_check_fn *>(lua_newuserdata(L, sizeof(pattern_check_fn)));
        *stored = check;
        lua_pushcclosure(L, function.func, 1);
        lua_setfield(L, string_table, function.name);
    }
}
