// preprocessor_test.cpp - directives, conditionals, symbols per state and the
// faults of the line preprocessor.
#include "test_support.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}

namespace hostlua_test {
namespace {

struct DirectiveCase {
    const char *what;
    const char *input;
    const char *expected;
};

void PrintTo(const DirectiveCase &c, std::ostream *os) { *os << case_label(c.what); }

// The host defines SERVERDLL with an empty value, as the script loader does.
const DirectiveCase directive_cases[] = {
    {"plain text passes", "a = 1\nb = 2\n", "a = 1\nb = 2\n"},
    {"line breaks are normalised as Lua counts them", "a\r\nb\rc\n\rd", "a\nb\nc\nd"},
    {"empty-value symbol counts as defined", "#ifdef SERVERDLL\nx\n#endif", "\nx\n"},
    {"undefined symbol excludes", "#ifdef CLIENT\nx\n#endif\ny", "\n\n\ny"},
    {"ifndef", "#ifndef CLIENT\nx\n#endif", "\nx\n"},
    {"else of a false group", "#ifdef CLIENT\nx\n#else\ny\n#endif", "\n\n\ny\n"},
    {"else of a true group", "#ifdef SERVERDLL\nx\n#else\ny\n#endif", "\nx\n\n\n"},
    {"nested group inside an excluded one stays out",
     "#ifdef CLIENT\n#ifdef SERVERDLL\nx\n#else\ny\n#endif\n#endif\nz", "\n\n\n\n\n\n\nz"},
    {"nested groups", "#ifdef SERVERDLL\n#ifndef CLIENT\nx\n#endif\n#endif", "\n\nx\n\n"},
    {"define in the text", "#define CLIENT\n#ifdef CLIENT\nx\n#endif", "\n\nx\n"},
    {"define with a value", "#define LEVEL 3\n#ifdef LEVEL\nx\n#endif", "\n\nx\n"},
    {"undef", "#undef SERVERDLL\n#ifdef SERVERDLL\nx\n#endif", "\n\n\n"},
    {"define in excluded lines is ignored", "#ifdef CLIENT\n#define A\n#endif\n#ifdef A\nx\n#endif",
     "\n\n\n\n\n"},
    {"blanks around the hash", "  #  ifdef SERVERDLL\n\tx\n #endif", "\n\tx\n"},
    {"Lua comment after a directive", "#ifdef SERVERDLL -- server only\nx\n#endif -- SERVERDLL",
     "\nx\n"},
    {"unknown directive in excluded lines is ignored", "#ifdef CLIENT\n#pragma x\n#endif", "\n\n"},
    {"no substitution in code", "#define A 5\nx = A", "\nx = A"},
    {"hash line inside a long string is text", "s = [[\n#endif\n]]", "s = [[\n#endif\n]]"},
    {"hash line inside a long comment is text", "--[==[\n#bogus\n]==]", "--[==[\n#bogus\n]==]"},
    {"hash line after a backslash-newline in a string is text", "s = 'a\\\n#x'", "s = 'a\\\n#x'"},
    {"hash line after a closed long string is a directive", "s = [[a]]\n#ifdef CLIENT\nx\n#endif",
     "s = [[a]]\n\n\n"},
    {"empty text", "", ""},
    // Only the directive words make directives; other '#' lines are Lua.
    {"length operator at a line start", "t = {\n#symbol > 0 and symbol or nil,\n}",
     "t = {\n#symbol > 0 and symbol or nil,\n}"},
    {"misspelt directive is left to Lua", "x = 1\n#iff A", "x = 1\n#iff A"},
    {"bare hash is left to Lua", "#", "#"},
};

class DirectiveTest : public ::testing::TestWithParam<DirectiveCase> {};

TEST_P(DirectiveTest, GivesExpectedLines) {
    const DirectiveCase &c = GetParam();
    LuaStateHolder state;
    lua_preprocessor_define(state.get(), "SERVERDLL", "");
    Preprocessed result = preprocess(state.get(), c.input);
    ASSERT_EQ(result.status, 0) << result.fault;
    ASSERT_TRUE(result.has_output);
    EXPECT_EQ(result.text, c.expected);
    EXPECT_EQ(lua_line_count(result.text), lua_line_count(c.input));
    EXPECT_STREQ(lua_preprocessor_error(state.get()), "");
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, DirectiveTest, ::testing::ValuesIn(directive_cases));

struct FaultCase {
    const char *what;
    const char *input;
    int status;
    const char *fault;
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << case_label(c.what); }

const FaultCase fault_cases[] = {
    {"else without group", "x\n#else", LUA_ERRSYNTAX, "script:2: #else without #ifdef"},
    {"endif without group", "#endif", LUA_ERRSYNTAX, "script:1: #endif without #ifdef"},
    {"extra endif", "#ifdef A\n#endif\n#endif", LUA_ERRSYNTAX, "script:3: #endif without #ifdef"},
    {"second else", "#ifdef A\n#else\n#else\n#endif", LUA_ERRSYNTAX, "script:3: #else after #else"},
    {"unterminated group", "a\n#ifndef A\nb\n#ifdef B\n#endif", LUA_ERRSYNTAX,
     "script:2: #ifndef without #endif"},
    {"ifdef without name", "#ifdef", LUA_ERRSYNTAX, "script:1: #ifdef needs a name"},
    {"define with a number", "#define 3", LUA_ERRSYNTAX, "script:1: #define needs a name"},
    {"undef with extra word", "#undef X Y", LUA_ERRSYNTAX,
     "script:1: unexpected text after #undef"},
    {"endif with extra word", "#ifdef A\n#endif B", LUA_ERRSYNTAX,
     "script:2: unexpected text after #endif"},
    {"include without quotes", "#include missing.lua", LUA_ERRSYNTAX,
     "script:1: #include needs a \"file\" name"},
    {"include with empty name", "#include \"\"", LUA_ERRSYNTAX,
     "script:1: #include needs a \"file\" name"},
    {"missing include", "\n#include \"nope.lua\"", LUA_ERRFILE,
     "script:2: cannot open include \"nope.lua\""},
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, FailsWithCause) {
    const FaultCase &c = GetParam();
    LuaStateHolder state;
    FakeFiles files({});
    int top = lua_gettop(state.get());
    Preprocessed result = preprocess(state.get(), c.input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.has_output);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(lua_gettop(state.get()), top);
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, FaultTest, ::testing::ValuesIn(fault_cases));

TEST(PreprocessorLuaLines, LengthOperatorLineCompilesAndMisspeltDirectiveFailsAsLua) {
    LuaStateHolder state;
    lua_State *L = state.get();
    EXPECT_EQ(run_script(L, "local symbol = 'x'\nlocal t = {\n#symbol > 0 and symbol or nil,\n}\n"
                            "assert(t[1] == 'x')"),
              "");
    EXPECT_EQ(run_script(L, "x = 1\n#ifdeff SERVERDLL\n"), "script:2: unexpected symbol near '#'");
}

const char *const probe = "#ifdef A\nyes\n#else\nno\n#endif";

TEST(PreprocessorSymbols, BelongToTheirStateOnly) {
    LuaStateHolder first;
    LuaStateHolder second;
    lua_preprocessor_define(first.get(), "A", "");
    EXPECT_EQ(preprocess(first.get(), probe).text, "\nyes\n\n\n");
    EXPECT_EQ(preprocess(second.get(), probe).text, "\n\n\nno\n");
}

TEST(PreprocessorSymbols, DieWithTheirState) {
    // A new state must not inherit symbols, even at the old state's address.
    for (int round = 0; round < 2; ++round) {
        LuaStateHolder state;
        EXPECT_EQ(preprocess(state.get(), probe).text, "\n\n\nno\n") << "round " << round;
        lua_preprocessor_define(state.get(), "A", "1");
    }
}

TEST(PreprocessorSymbols, TextDefinesLastForOneRun) {
    LuaStateHolder state;
    EXPECT_EQ(preprocess(state.get(), "#define A").status, 0);
    EXPECT_EQ(preprocess(state.get(), probe).text, "\n\n\nno\n");
    lua_preprocessor_define(state.get(), "A", nullptr);
    EXPECT_EQ(preprocess(state.get(), "#undef A").status, 0);
    EXPECT_EQ(preprocess(state.get(), probe).text, "\nyes\n\n\n");
}

TEST(PreprocessorSymbols, RedefiningKeepsTheSymbolDefined) {
    LuaStateHolder state;
    lua_preprocessor_define(state.get(), "A", "1");
    lua_preprocessor_define(state.get(), "A", "2");
    EXPECT_EQ(preprocess(state.get(), probe).text, "\nyes\n\n\n");
}

TEST(PreprocessorArguments, BadArgumentsFailWithoutOutput) {
    LuaStateHolder state;
    EXPECT_NE(lua_preprocessor(state.get(), "x", nullptr), 0);
    Preprocessed no_text = preprocess(state.get(), nullptr);
    EXPECT_NE(no_text.status, 0);
    EXPECT_FALSE(no_text.has_output);
    EXPECT_NE(no_text.fault, "");
    char *out = nullptr;
    EXPECT_NE(lua_preprocessor(nullptr, "x", &out), 0);
    EXPECT_EQ(out, nullptr);
    lua_preprocessor_define(nullptr, "A", "");
    lua_preprocessor_define(state.get(), nullptr, "");
    EXPECT_STREQ(lua_preprocessor_error(nullptr), "");
}

TEST(PreprocessorArguments, SuccessClearsTheLastFault) {
    LuaStateHolder state;
    EXPECT_NE(preprocess(state.get(), "#endif").status, 0);
    EXPECT_STRNE(lua_preprocessor_error(state.get()), "");
    EXPECT_EQ(preprocess(state.get(), "x = 1").status, 0);
    EXPECT_STREQ(lua_preprocessor_error(state.get()), "");
}

} // namespace
} // namespace hostlua_test
