// chunk_test.cpp - lua_compile and luaL_loadbinary: round trip, compile
// faults, the chunk name in run-time errors, and refused or cut chunks.
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
}

namespace hostlua_test {
namespace {

TEST(Compile, RoundTripRunsTheCode) {
    LuaStateHolder state;
    lua_State *L = state.get();
    int top = lua_gettop(L);
    CompiledChunk chunk(L, "local function twice(x) return 2 * x end\nreturn twice(21)");
    ASSERT_GT(chunk.size(), 0u);
    EXPECT_EQ(lua_gettop(L), top);
    ASSERT_EQ(luaL_loadbinary(L, chunk.data(), chunk.size(), "@round.lua"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST(Compile, SyntaxErrorGivesZeroAndCause) {
    LuaStateHolder state;
    lua_State *L = state.get();
    lua_pushinteger(L, 7); // something already on the stack stays there
    char *chunk = reinterpret_cast<char *>(1);
    EXPECT_EQ(lua_compile(L, "x = 1\ny = = 2", &chunk, 1), 0u);
    EXPECT_EQ(chunk, nullptr);
    EXPECT_EQ(std::string(lua_preprocessor_error(L)), "script:2: unexpected symbol near '='");
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 7);
}

TEST(Compile, BinaryTextAndBadArgumentsAreRefused) {
    LuaStateHolder state;
    lua_State *L = state.get();
    CompiledChunk real(L, "return 1");
    ASSERT_GT(real.size(), 0u);
    // A script file cannot smuggle bytecode in as source.
    std::string disguised(real.data(), real.size());
    EXPECT_EQ(CompiledChunk(L, disguised.c_str()).size(), 0u);
    EXPECT_STRNE(lua_preprocessor_error(L), "");
    EXPECT_EQ(lua_compile(L, "return 1", nullptr, 1), 0u);
    EXPECT_EQ(CompiledChunk(L, nullptr).size(), 0u);
    EXPECT_EQ(CompiledChunk(nullptr, "return 1").size(), 0u);
    lua_free(nullptr);
}

struct NameCase {
    const char *chunk_name;
    const char *message;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << case_label(c.chunk_name); }

const NameCase name_cases[] = {
    {"@intro.lua", "intro.lua:3: boom"},
    {"=console", "console:3: boom"},
    {"plain", "[string \"plain\"]:3: boom"},
};

class ChunkNameTest : public ::testing::TestWithParam<NameCase> {};

// The error is raised in a nested function, whose source name comes from the
// main function's.
TEST_P(ChunkNameTest, RunTimeErrorsNameTheLoadName) {
    LuaStateHolder state;
    lua_State *L = state.get();
    CompiledChunk chunk(L, "local function f()\n  local x = 1\n  error('boom')\nend\nf()");
    ASSERT_EQ(luaL_loadbinary(L, chunk.data(), chunk.size(), GetParam().chunk_name), 0);
    ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(L, -1), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Load, ChunkNameTest, ::testing::ValuesIn(name_cases));

TEST(Load, SameChunkLoadsUnderTwoNames) {
    LuaStateHolder state;
    lua_State *L = state.get();
    CompiledChunk chunk(L, "error('x')");
    for (const char *name : {"@one.lua", "@two.lua"}) {
        ASSERT_EQ(luaL_loadbinary(L, chunk.data(), chunk.size(), name), 0);
        ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
        EXPECT_EQ(std::string(lua_tostring(L, -1)), std::string(name + 1) + ":1: x");
        lua_pop(L, 1);
    }
}

TEST(Load, SourceTextIsRefused) {
    LuaStateHolder state;
    lua_State *L = state.get();
    const char source[] = "return 1";
    EXPECT_EQ(luaL_loadbinary(L, source, sizeof source - 1, "@intro.lua"), LUA_ERRSYNTAX);
    EXPECT_STREQ(lua_tostring(L, -1), "intro.lua: not a precompiled chunk");
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);
    EXPECT_EQ(luaL_loadbinary(L, nullptr, 0, nullptr), LUA_ERRSYNTAX);
    EXPECT_STREQ(lua_tostring(L, -1), "?: not a precompiled chunk");
}

// Every prefix of a chunk, signature included, is refused with a message and
// read only within its size (each prefix is its own allocation, so a read
// past the end shows under AddressSanitizer).
TEST(Load, EveryTruncationIsRefused) {
    LuaStateHolder state;
    lua_State *L = state.get();
    CompiledChunk chunk(L, "local t = {1, 'two', 3.5}\nfunction g(a) return #a end\nreturn g(t)");
    ASSERT_GT(chunk.size(), 0u);
    for (size_t length = 0; length < chunk.size(); ++length) {
        std::unique_ptr<char[]> exact(new char[length]);
        std::copy(chunk.data(), chunk.data() + length, exact.get());
        EXPECT_NE(luaL_loadbinary(L, exact.get(), length, "@cut.lua"), 0) << "length " << length;
        EXPECT_EQ(lua_gettop(L), 1) << "length " << length;
        EXPECT_TRUE(lua_isstring(L, -1));
        lua_settop(L, 0);
    }
}

} // namespace
} // namespace hostlua_test
