// vm_pattern_tests.cpp - the counted matcher gives Lua's own results and
// errors, and its check stops a match that would backtrack for hours.
#include "vm/vm_pattern.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Lua's string functions stay in `string`; the counted ones go into
// `counted`. `run` calls one function of each table on the same arguments
// and renders what it returned or raised.
const char *const render_calls =
    "local function render(ok, ...)\n"
    "  local out = {tostring(ok)}\n"
    "  for i = 1, select('#', ...) do\n"
    "    local v = select(i, ...)\n"
    "    out[#out + 1] = type(v) .. ':' .. tostring(v)\n"
    "  end\n"
    "  return table.concat(out, ' ')\n"
    "end\n"
    "local function collect(lib, name, ...)\n"
    "  if name ~= 'gmatch' then return render(pcall(lib[name], ...)) end\n"
    "  return render(pcall(function(...)\n"
    "    local all = {}\n"
    "    for a, b, c in lib.gmatch(...) do all[#all + 1] = tostring(a) .. '|' .. tostring(b) .. '|' .. tostring(c) end\n"
    "    return table.concat(all, ',')\n"
    "  end, ...))\n"
    "end\n"
    "function compare(name, ...)\n"
    "  return collect(string, name, ...), collect(counted, name, ...)\n"
    "end\n";

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_newtable(L);
        pattern_register(L, lua_gettop(L), nullptr);
        lua_setglobal(L, "counted");
        ASSERT_EQ(luaL_dostring(L, render_calls), 0) << lua_tostring(L, -1);
    }
    void TearDown() override { lua_close(L); }

    // Both renderings of `name` called with the Lua arguments `args`.
    std::pair<std::string, std::string> compare(const std::string &name, const std::string &args) {
        std::string code = "return compare('" + name + "', " + args + ")";
        if (luaL_dostring(L, code.c_str()) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_settop(L, 0);
            return {error, "(the call itself failed)"};
        }
        std::pair<std::string, std::string> result{lua_tostring(L, -2), lua_tostring(L, -1)};
        lua_settop(L, 0);
        return result;
    }

    lua_State *L = nullptr;
};

// Subject, pattern and further arguments, as Lua text; each is tried with
// all four functions (gsub with a replacement text of its own).
const char *const pattern_cases[] = {
    "'hello world', 'o w'",
    "'hello world', 'o', 6",
    "'hello world', 'l+'",
    "'hello world', 'l+', -3",
    "'hello world', 'l+', 100",
    "'hello', ''",
    "'', ''",
    "'', 'a*'",
    "'hello', '^h'",
    "'hello', '^e'",
    "'hello', 'o$'",
    "'hello', 'l$'",
    "'a$b', '$b'",
    "'hello', '.-l'",
    "'hello', '.*l'",
    "'hello', 'l?lo'",
    "'key = value', '(%w+)%s*=%s*(%w+)'",
    "'  trim  ', '^%s*(.-)%s*$'",
    "'hello', '()ll()'",
    "'abcabc', '(a)(b)(c)%1%2%3'",
    "'abab', '(ab)%1'",
    "'f(a(b)c)d', '%b()'",
    "'f(a(b c)d', '%b()'",
    "'THE (quick) fox', '%f[%a]%a+'",
    "'THE (quick) fox', '%f[%l]%a+'",
    "'x = 1.5e3, y = -2', '[%+%-]?%d+%.?%d*'",
    "'abc]def', '[]]'",
    "'a-b', '[a-]'",
    "'a^b', '[%^b]+'",
    "'a^b', '[^a]+'",
    "'hello', '[^%s]+'",
    "'\\0a\\0b', '%z'",
    "'a.b.c', '.', 1, true",
    "'a.b.c', '%.', 1",
    "'a+b', 'a+b', 1, true",
    "'aaa', 'a-', 2",
    "'PascalCase', '%u%l+'",
    "'x1y22z333', '%d+'",
    "'tab\\tnew\\nline', '%c'",
    "'punct!?', '%p+'",
    "'hex FF 0x1a', '%x+'",
    "'mixed CASE', '%U+'",
    // faults: the same messages
    "'abc', '%'",
    "'abc', '[a'",
    "'abc', '(a'",
    "'abc', 'a)'",
    "'abc', '%1'",
    "'abc', '(a)%2'",
    "'abc', '%b'",
    "'abc', '%fa'",
    "'abc', '%f'",
    "'abc', ('(a)'):rep(33)",
    "'abc', 'a', 'x'",
    "nil, 'a'",
    "'abc', nil",
    "12345, 3",
};

TEST_F(PatternTest, SameResultsAsLuasOwnMatcher) {
    for (const char *args : pattern_cases) {
        for (const char *name : {"find", "match", "gmatch"}) {
            auto [lua, counted] = compare(name, args);
            EXPECT_EQ(counted, lua) << name << "(" << args << ")";
        }
    }
}

TEST_F(PatternTest, SameSubstitutionsAsLuasGsub) {
    const char *const gsub_cases[] = {
        "'hello world', 'o', '0'",
        "'hello world', 'o', '0', 1",
        "'hello world', '(o)', '[%1%0]'",
        "'hello world', 'l', '%%'",
        "'hello world', '', '-'",
        "'hello world', '^h', 'H'",
        "'hello world', '%w+', '<%0>'",
        "'abc', '%w', '%2'",
        "'abc', '%w', '%'",
        "'abc', '(%w)', {a = 'A', b = true}",
        "'abc', '%w', {a = 1, b = false}",
        "'abc', '(%w)()', function(c, p) return p .. c end",
        "'abc', '%w', function() return {} end",
        "'abc', '%w', true",
        "'a,b,,c', '[^,]*', 'x'",
        "'abc', 'b*', '-'",
        "'abc', '.', 'x', -1",
        "'abc', '.', 5",
    };
    for (const char *args : gsub_cases) {
        auto [lua, counted] = compare("gsub", args);
        EXPECT_EQ(counted, lua) << "gsub(" << args << ")";
    }
}

// The check comes often enough to stop a match that would take hours, and
// recursion too deep for a small C stack fails cleanly.
int stop_after_first_check(lua_State *L) { return luaL_error(L, "stopped by the check"); }

TEST_F(PatternTest, CheckStopsBacktrackingAndDepthIsBounded) {
    lua_newtable(L);
    pattern_register(L, lua_gettop(L), [](lua_State *S) { stop_after_first_check(S); });
    lua_setglobal(L, "stoppable");
    for (const char *name : {"find", "match", "gmatch", "gsub"}) {
        std::string code = std::string("return stoppable.") + name +
                           "(string.rep('a', 40), string.rep('a*', 12) .. 'b', " +
                           (std::string(name) == "gsub" ? "''" : "1") + ")";
        if (std::string(name) == "gmatch")
            code = "for x in stoppable.gmatch(string.rep('a', 40), string.rep('a*', 12) .. 'b') do end";
        EXPECT_NE(luaL_dostring(L, code.c_str()), 0) << name;
        EXPECT_NE(std::string(lua_tostring(L, -1)).find("stopped by the check"), std::string::npos) << name;
        lua_settop(L, 0);
    }
    auto [lua, counted] = compare("match", "string.rep('a', 1000), string.rep('a?', 1000)");
    EXPECT_NE(counted.find("pattern too complex"), std::string::npos) << counted;
    // Below the bound, long patterns of optional items match as Lua's do.
    for (const char *items : {"200", "999"}) {
        std::string args = std::string("string.rep('a', ") + items + "), string.rep('a?', " + items + ")";
        auto [lua_find, counted_find] = compare("find", args);
        EXPECT_EQ(counted_find, lua_find) << items;
        EXPECT_EQ(counted_find, std::string("true number:1 number:") + items) << items;
    }
}

} // namespace
