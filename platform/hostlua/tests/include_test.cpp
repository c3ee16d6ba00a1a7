// include_test.cpp - #include through the file hooks: joining onto one line,
// line numbers kept, faults inside included files, and buffers given back.
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

extern "C" {
#include <lauxlib.h>
}

namespace hostlua_test {
namespace {

// Runs `code` and returns tostring(result), or the error.
std::string result_of(lua_State *L, const std::string &code, bool through_include) {
    std::string text = code;
    if (through_include)
        text = "local before = 1\n#include \"part.lua\"\nlocal after = 2";
    FakeFiles files({{"part.lua", code}});
    // JoinTest runs both forms on one state, so a result left by the direct run must not pass for
    // that of the included one.
    lua_pushnil(L);
    lua_setglobal(L, "result");
    std::string error = run_script(L, text);
    if (!error.empty())
        return "error: " + error;
    lua_getglobal(L, "result");
    // Copied before the pop, because Lua's pointer is good only while the value is on the stack.
    // Code that leaves result nil raises a Lua error here.
    std::string value = luaL_checkstring(L, -1);
    lua_pop(L, 1);
    return value;
}

// Holds no expected value: the direct run of the same code is the reference.
struct JoinCase {
    const char *what;
    const char *code; // sets the global `result` to a string
};

void PrintTo(const JoinCase &c, std::ostream *os) { *os << case_label(c.what); }

// Each text would change meaning under a careless join. "5 -\n-2" needs a space at the break, or
// "--" would start a comment; read rightly it gives 7. In the level 2 comment neither "]]" nor
// "]=]" closes, so result is set after "]==]". The CRLF inside the long string is one break, which
// gives "xNy".
const JoinCase join_cases[] = {
    {"statements on separate lines", "local a = 1\nlocal b = a + 1\nresult = tostring(b)"},
    {"line comments", "local a = 1 -- one\n-- whole line\nresult = tostring(a) --[ not long"},
    {"long comment over lines", "local a = 1 --[[ x\ny\n]] local b = 2\nresult = a .. b"},
    {"long comment of level 2", "--[==[ ]] ]=]\n]==]result = 'ok'"},
    {"comment between tokens", "result = 'a'--[[c]]..'b'"},
    {"long string with first break dropped", "result = [[\nline1\nline2\n]]"},
    {"long string of level 1", "result = [=[a]]b\n]==]c]=]"},
    {"long string with quotes and backslashes", "result = [[say \"hi\" \\n 'x']]"},
    {"long string as call argument", "result = string.upper[[\nab]]"},
    {"short strings with comment-like text", "result = \"--[[\" .. '\"]]' .. \"-- x\""},
    {"escape at line end continues a string", "result = \"a\\\nb\""},
    {"escaped quote", "result = 'it\\'s'"},
    {"minus signs across lines", "local a = 5 -\n-2\nresult = tostring(a)"},
    {"brackets across lines", "local t = {{1}}\nresult = tostring(t[\n1][1])"},
    {"CRLF endings", "local a = [[x\r\ny]]\r\nresult = a:gsub('\\n', 'N')"},
    {"hash line inside a long string", "result = [[\n#include \"nothing\"\n]]"},
    {"directives inside the included file",
     "#ifdef SERVERDLL\nresult = 'server'\n#else\nresult = 'client'\n#endif"},
};

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, IncludedCodeMeansTheSame) {
    LuaStateHolder state;
    // Stored in the state's record, from which each run copies its table, so both runs below take
    // the 'server' branch.
    lua_preprocessor_define(state.get(), "SERVERDLL", "");
    // Directives must be preprocessed before the direct run too.
    std::string direct = result_of(state.get(), GetParam().code, false);
    std::string included = result_of(state.get(), GetParam().code, true);
    // rfind from position 0 tests only the start of the text. Without this check, two runs failing
    // with the same message would count as equal.
    EXPECT_EQ(direct.rfind("error", 0), std::string::npos) << direct;
    EXPECT_EQ(included, direct);
}

INSTANTIATE_TEST_SUITE_P(Include, JoinTest, ::testing::ValuesIn(join_cases));

TEST(Include, JoinedTextSitsOnTheIncludeLine) {
    LuaStateHolder state;
    FakeFiles files({{"part.lua", "a = 1\n\nb = [[\nx]]\n"}});
    Preprocessed result = preprocess(state.get(), "x\n#include \"part.lua\"\ny");
    ASSERT_EQ(result.status, 0) << result.fault;
    // part.lua has four lines, yet the output keeps the three of the including text; a real break
    // left in the joined text would raise the count.
    EXPECT_EQ(lua_line_count(result.text), 3);
    EXPECT_EQ(result.text.substr(0, 2), "x\n");
    EXPECT_EQ(result.text.substr(result.text.size() - 2), "\ny");
    EXPECT_EQ(files.open_buffers(), 0);
}

// A run-time error below directives and includes still names its own line.
TEST(Include, ErrorLinesMatchTheScriptFile) {
    LuaStateHolder state;
    lua_preprocessor_define(state.get(), "SERVERDLL", "");
    FakeFiles files({{"lib.lua", "function helper()\n  return 1\nend\n"},
                     {"nested.lua", "#include \"lib.lua\"\nx = 1\n"}});
    const std::string script = "#ifdef SERVERDLL\n"
                               "#include \"nested.lua\"\n"
                               "#else\n"
                               "client = true\n"
                               "#endif\n"
                               "local s = [[\n"
                               "two lines]]\n"
                               "error('boom')\n";
    EXPECT_EQ(run_script(state.get(), script, "@intro.lua"), "intro.lua:8: boom");
    EXPECT_EQ(run_script(state.get(), script + "local = 1\n", "@intro.lua").substr(0, 9),
              "script:9:");
}

TEST(Include, SymbolsDefinedInsideAnIncludeStayForTheRun) {
    LuaStateHolder state;
    FakeFiles files({{"config.lua", "#define FAST\n"}});
    Preprocessed result =
        preprocess(state.get(), "#include \"config.lua\"\n#ifdef FAST\nx\n#endif");
    // The #define line becomes empty and its break is joined as one space, hence the leading
    // blank. The #ifdef and #endif lines are left empty, and x is kept because the included run
    // shares its table with the including one.
    EXPECT_EQ(result.text, " \n\nx\n");
}

TEST(Include, NameIsPassedAsWrittenAndExcludedIncludesAreNotRead) {
    LuaStateHolder state;
    FakeFiles files({{"sub dir/a b.lua", "x = 1"}});
    Preprocessed result = preprocess(
        state.get(), "#include \"sub dir/a b.lua\"\n#ifdef NO\n#include \"never.lua\"\n#endif");
    EXPECT_EQ(result.status, 0) << result.fault;
    EXPECT_EQ(files.requested(), std::vector<std::string>{"sub dir/a b.lua"});
}

TEST(Include, TextEndsAtTheReportedLengthOrAtANul) {
    LuaStateHolder state;
    // The explicit size, 5 + 1 + 7 = 13, keeps the bytes after the NUL, which a plain C string
    // would drop. HookedFile then cuts the text at the NUL.
    FakeFiles files({{"nul.lua", std::string("x = 1\0garbage", 13)}});
    EXPECT_EQ(preprocess(state.get(), "#include \"nul.lua\"").text, "x = 1");
}

struct IncludeFaultCase {
    const char *what;
    const char *included;
    const char *fault;
};

void PrintTo(const IncludeFaultCase &c, std::ostream *os) { *os << case_label(c.what); }

// An unfinished long bracket is reported where the text ends, an unclosed #ifdef where it opens.
// The first case shows why joining must refuse: on one line, 'abc and t = 1' would merge into a
// single valid string.
const IncludeFaultCase include_fault_cases[] = {
    {"unfinished string", "x = 1\ns = 'abc\nt = 1'",
     "part.lua:2: unfinished string (included from script:2)"},
    {"unfinished long string", "s = [[\nabc",
     "part.lua:2: unfinished long string (included from script:2)"},
    {"unfinished long comment", "--[=[\n]]",
     "part.lua:2: unfinished long comment (included from script:2)"},
    {"nested level-0 long bracket", "s = [[a\n[[b]]",
     "part.lua:2: nesting of [[...]] is deprecated (included from script:2)"},
    {"bad directive", "\n\n#else",
     "part.lua:3: #else without #ifdef (included from script:2)"},
    {"unterminated group", "#ifdef X",
     "part.lua:1: #ifdef without #endif (included from script:2)"},
    {"missing nested include", "#include \"gone.lua\"",
     "part.lua:1: cannot open include \"gone.lua\" (included from script:2)"},
};

class IncludeFaultTest : public ::testing::TestWithParam<IncludeFaultCase> {};

TEST_P(IncludeFaultTest, NamesTheIncludedFileAndLine) {
    LuaStateHolder state;
    FakeFiles files({{"part.lua", GetParam().included}});
    Preprocessed result = preprocess(state.get(), "x\n#include \"part.lua\"\n");
    EXPECT_NE(result.status, 0);
    // A failed run leaves the out pointer null, so no partial text reaches the caller.
    EXPECT_FALSE(result.has_output);
    EXPECT_EQ(result.fault, GetParam().fault);
    EXPECT_EQ(files.open_buffers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Include, IncludeFaultTest, ::testing::ValuesIn(include_fault_cases));

TEST(Include, RecursionStopsAtTheDepthLimit) {
    LuaStateHolder state;
    FakeFiles files({{"self.lua", "#include \"self.lua\""}});
    Preprocessed result = preprocess(state.get(), "#include \"self.lua\"");
    EXPECT_EQ(result.status, LUA_ERRSYNTAX);
    EXPECT_NE(result.fault.find("self.lua:1: #include \"self.lua\" nested deeper than 16 files"),
              std::string::npos)
        << result.fault;
    // The seventeenth level is refused before its file is requested.
    EXPECT_EQ(files.requested().size(), 16u);
    EXPECT_EQ(files.open_buffers(), 0);
}

// Sixteen small files, each including the next four times: empty files add
// nothing to the output, yet expanding them all would take hours. The load
// stops at the expansion limit, naming the file, the line and the limit.
TEST(Include, IncludeBombStopsAtTheExpansionLimit) {
    LuaStateHolder state;
    const int files_in_bomb = 16;
    std::map<std::string, std::string> bomb;
    // Without a limit b16.lua would be read 4^15 times, over a billion.
    for (int i = 1; i < files_in_bomb; ++i) {
        std::string next = "#include \"b" + std::to_string(i + 1) + ".lua\"\n";
        bomb["b" + std::to_string(i) + ".lua"] = next + next + next + next;
    }
    bomb["b16.lua"] = "";
    FakeFiles files({});
    files.add(bomb);
    Preprocessed result = preprocess(state.get(), "#include \"b1.lua\"");
    EXPECT_EQ(result.status, LUA_ERRSYNTAX);
    EXPECT_FALSE(result.has_output);
    EXPECT_EQ(result.fault.rfind("b15.lua:2: #include \"b16.lua\" is one too many: "
                                 "more than 1000 includes in one load (included from b14.lua:2)",
                                 0),
              0u)
        << result.fault;
    EXPECT_EQ(files.requested().size(), 1000u);
    EXPECT_EQ(files.open_buffers(), 0);
}

// Text read in one load is bounded too: a large file included again and
// again is refused once the total passes the limit; once is fine.
TEST(Include, BytesReadInOneLoadAreBounded) {
    LuaStateHolder state;
    // Just over 3 MiB, so two reads stay below 8 MiB and a third passes it. Being a comment, it
    // adds next to nothing to the output, which shows that reading itself is counted.
    std::string comment = "--" + std::string(size_t{3} << 20, 'x');
    FakeFiles files({{"big.lua", comment}});
    EXPECT_EQ(preprocess(state.get(), "#include \"big.lua\"\n#include \"big.lua\"").status, 0);
    // Succeeds or fails on its own total, since each run starts with a fresh budget.
    Preprocessed result =
        preprocess(state.get(), "#include \"big.lua\"\n#include \"big.lua\"\n#include \"big.lua\"");
    EXPECT_EQ(result.status, LUA_ERRMEM);
    EXPECT_EQ(result.fault, "script:3: #include \"big.lua\" reads past the limit of 8 MiB of text in one load");
    EXPECT_EQ(files.open_buffers(), 0);
    // The top-level text counts as well: three copies come to about 9 MiB with no include
    // involved.
    result = preprocess(state.get(), (comment + comment + comment).c_str());
    EXPECT_EQ(result.fault, "script:1: text larger than 8 MiB");
}

TEST(Include, FailsWithoutFileHooks) {
    LuaStateHolder state;
    // The hooks are process-wide, so they are cleared here rather than assumed unset.
    lua_setfileiofn(nullptr, nullptr);
    Preprocessed result = preprocess(state.get(), "#include \"a.lua\"");
    EXPECT_EQ(result.status, LUA_ERRFILE);
    EXPECT_EQ(result.fault, "script:1: cannot open include \"a.lua\": no file hooks set");
}

} // namespace
} // namespace hostlua_test

namespace hostlua_test {
namespace {

// A compile error on a joined #include line is traced into the included
// file, through nested includes; an included text that compiles alone keeps
// the including line.
TEST(IncludeCompileFault, NamesTheIncludedFileAndItsLine) {
    LuaStateHolder state;
    FakeFiles files({{"doors.lua", "function open()\n  x = = 2\nend\n"},
                     {"outer.lua", "o = 1\n#include \"doors.lua\"\n"},
                     {"fine.lua", "y = 2\n"}});
    EXPECT_EQ(run_script(state.get(), "a = 1\n#include \"doors.lua\"\n"),
              "doors.lua:2: unexpected symbol near '=' (included from script:2)");
    // The innermost file comes first, then each including line outwards.
    EXPECT_EQ(run_script(state.get(), "#include \"outer.lua\"\n"),
              "doors.lua:2: unexpected symbol near '=' (included from outer.lua:2) (included from script:1)");
    EXPECT_EQ(run_script(state.get(), "x = \n#include \"fine.lua\"\n"), "script:2: unexpected symbol near '='");
    EXPECT_EQ(files.open_buffers(), 0);
}

} // namespace
} // namespace hostlua_test
