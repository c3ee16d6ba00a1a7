// vm_load_tests.cpp - the script loading pipeline and its console texts.
#include "fake_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VmLoad = VmTest;

// ".lua" is added only when the last path component has no dot: "intro.txt" stays as it is, while
// the dot in "old.maps/intro" belongs to the directory and does not count. A backslash separates
// components too, and is passed on unchanged.
TEST_F(VmLoad, ScriptNameBecomesAPathBelowScripts) {
    struct Case {
        const char *name;
        const char *path;
    } cases[] = {
        {"intro", "scripts/intro.lua"},
        {"intro.txt", "scripts/intro.txt"},
        {"old.maps/intro", "scripts/old.maps/intro.lua"},
        {"old.maps\\intro", "scripts/old.maps\\intro.lua"},
        {"maps/", "scripts/maps/.lua"},
        {"", "scripts/.lua"},
    };
    for (const Case &c : cases) {
        // The fake host keeps adding to this list, so it is emptied to leave exactly one request
        // per case. No file is registered, which is why each load returns 0.
        host.requested.clear();
        EXPECT_EQ(VM_LoadScript(c.name), 0) << c.name;
        ASSERT_EQ(host.requested.size(), 1u) << c.name;
        EXPECT_EQ(host.requested[0], c.path);
    }
    EXPECT_EQ(host.console, "") << "a missing script is silent";
}

TEST_F(VmLoad, NameTooLongForThePathIsRefusedByName) {
    // "scripts/" (8) + name + ".lua" (4) must leave room for the terminator.
    std::string fits(260 - 8 - 4 - 1, 'a');
    // `fits` has 247 characters: 8 + 247 + 4 = 259, and the terminator fills the 260th place. One
    // character more would need 261.
    std::string too_long = fits + "b";
    EXPECT_EQ(VM_LoadScript(fits.c_str()), 0);
    EXPECT_EQ(host.console, "");
    EXPECT_EQ(VM_LoadScript(too_long.c_str()), 0);
    EXPECT_EQ(host.console, "*** VM ERROR: script name too long (" + too_long + ")\n\n");
    EXPECT_TRUE(host.commands.empty());
    // The single request is the one made for `fits`, whose file is simply missing.
    EXPECT_EQ(host.requested.size(), 1u) << "the long name never reaches the file loader";
}

// An #endif with no open #if fails before anything is compiled. The load returns 0 and, unlike an
// error in a running main body, queues no "disconnect".
TEST_F(VmLoad, PreprocessorAndCompilerFailuresAreReportedByName) {
    EXPECT_EQ(load("#endif\n", "broken"), 0);
    EXPECT_EQ(host.console, "*** VM ERROR: cannot preprocess script \"broken\"\n\n");
    EXPECT_TRUE(host.commands.empty());
}

// Sixteen files each including the next four times would take hours to
// expand; the load is refused at once, like any preprocessor failure.
TEST_F(VmLoad, IncludeBombIsRefusedQuickly) {
    // b1 to b15 each include the next file four times, so full expansion would reach b16 4^15
    // times, over a billion.
    for (int i = 1; i < 16; ++i) {
        std::string next = "#include \"b" + std::to_string(i + 1) + ".lua\"\n";
        host.files["scripts/b" + std::to_string(i) + ".lua"] = next + next + next + next;
    }
    host.files["scripts/b16.lua"] = "";
    EXPECT_EQ(load("#include \"b1.lua\"\n", "bomb"), 0);
    EXPECT_EQ(host.console, "*** VM ERROR: cannot preprocess script \"bomb\"\n\n");
    // Buffers opened for nested includes must all be given back even though the expansion was
    // abandoned.
    EXPECT_EQ(host.open_buffers, 0);
}

// A compile failure: the first line as it always was, then the cause with
// file and line; inside an included file, that file's own line.
TEST_F(VmLoad, CompileFailureNamesCauseAndLine) {
    struct Case {
        const char *what;
        const char *script;
        const char *cause;
    } cases[] = {
        {"syntax error", "x = 1\ny = = 2\n", "bad:2: unexpected symbol near '='"},
        {"misspelt directive fails as Lua", "x = 1\n#iff SERVERDLL\n", "bad:2: unexpected symbol near '#'"},
        {"error inside an included file", "a = 1\n#include \"doors.lua\"\n",
         "doors.lua:3: unexpected symbol near '=' (included from bad:2)"},
        {"two levels of includes", "#include \"outer.lua\"\n",
         "doors.lua:3: unexpected symbol near '=' (included from outer.lua:2) (included from bad:1)"},
        {"included file fine alone, wrong where it is included", "x = \n#include \"fine.lua\"\n",
         "bad:2: unexpected symbol near '='"},
    };
    host.files["scripts/doors.lua"] = "function open()\n  s = 1\n  x = = 2\nend\n";
    host.files["scripts/outer.lua"] = "o = 1\n#include \"doors.lua\"\n";
    host.files["scripts/fine.lua"] = "y = 2\n";
    for (const Case &c : cases) {
        // The console text is compared whole, so output left from the previous case would fail
        // this one.
        clear();
        EXPECT_EQ(load(c.script, "bad"), 0) << c.what;
        EXPECT_EQ(host.console, std::string("*** VM ERROR: cannot compile script \"bad\"\n\n") + c.cause + "\n")
            << c.what;
        EXPECT_TRUE(host.commands.empty()) << c.what;
        EXPECT_EQ(host.open_buffers, 0) << c.what;
    }
}

// The script compiled, so the load counts as done and returns 1; the error arises while the main
// body runs, and shows only in the console text and the queued "disconnect".
TEST_F(VmLoad, MainBodyErrorIsFatalButTheLoadSucceeds) {
    EXPECT_EQ(load("x = 1\n\nerror('boom')\n", "intro"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: intro:3: boom\n");
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], "disconnect\n");
}

TEST_F(VmLoad, ServerSymbolIsDefinedAndLinesKeepTheirNumbers) {
    const char *source =
        "#ifdef SERVERDLL\n"
        "side = 'server'\n"
        "#else\n"
        "side = 'client'\n"
        "#endif\n"
        "function f() error('line six') end\n";
    ASSERT_EQ(load(source), 1);
    EXPECT_EQ(VM_Execute(0, "assert(side == 'server')"), 1);
    EXPECT_EQ(host.console, "");
    EXPECT_EQ(VM_CallFunction("f"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: test:6: line six\n");
}

// `count` is a global: nil becomes 1 on the first load and 2 on the second. A fresh state per load
// would leave it at 1.
TEST_F(VmLoad, LoadingTwiceRunsTheMainBodyTwiceInOneState) {
    ASSERT_EQ(load("count = (count or 0) + 1\n"), 1);
    ASSERT_EQ(load("count = (count or 0) + 1\n"), 1);
    EXPECT_EQ(VM_Execute(0, "assert(count == 2)"), 1);
    EXPECT_EQ(host.console, "");
}

TEST_F(VmLoad, ScriptsIncludeFilesThroughTheHostLoader) {
    host.files["scripts/common.lua"] = "shared_value = 7\n";
    ASSERT_EQ(load("#include \"common.lua\"\nassert(shared_value == 7)\n"), 1);
    // A failed assert in the main body would still let the load return 1, so the empty console is
    // what proves the included value arrived.
    EXPECT_EQ(host.console, "");
}

} // namespace
