// mapscript_check_tests.cpp - the checker's findings for a table of scripts.
#include "script_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the script checker over small Lua scripts written to temporary folders and compares its
// findings with the expected texts. Each row of the table becomes one test: the fixture first
// writes two files that scripts can include, then the test body writes the row's script beside
// them as level.lua and checks it. The remaining tests build folders of their own, to pin down
// which scripts a folder lists and which includes are refused.
struct CheckCase {
    const char *what;
    const char *script;
    std::vector<std::string> findings; // "<line>:<column>: <message>" in level.lua, else "<file>:<line>:..."
    // Counts only findings of error severity, so a warning leaves it at 0: the 'mystery' row
    // expects one finding and no errors.
    int errors;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase; a failing row is then shown by its description.
void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.what; }

const CheckCase cases[] = {
    {"clean script", "function go()\n  FireTargetsDelayed('door', this, 0, 1)\n  ConPrint(string.format('%d', 1))\nend\n",
     {}, 0},
    {"syntax error", "x = 1\nfunction go(\n", {"3: error: <name> or '...' expected near '<eof>'"}, 1},
    {"misspelt API name", "function go()\n  FireTargetDelayed('door', this, 0, 1)\nend\n",
     {"2:3: error: unknown global 'FireTargetDelayed'; did you mean 'FireTargetsDelayed'?"}, 1},
    {"global defined in an included file", "#include \"shared.lua\"\nfunction go() Shared() end\n", {}, 0},
    {"misspelling inside an included file", "ConPrint('x')\n#include \"typo.lua\"\n",
     {"typo.lua:3:3: error: unknown global 'SetTimr'; did you mean 'SetTimer'? (included from level.lua:2)"}, 1},
    {"global defined later in the script", "function go() later() end\nfunction later() end\n", {}, 0},
    {"unknown global without a near name", "function go() return mystery end\n",
     {"1:22: warning: unknown global 'mystery'"}, 0},
    {"wrong case of an API name", "function go() conprint('x') end\n",
     {"1:15: error: unknown global 'conprint'; did you mean 'ConPrint'?"}, 1},
    {"preprocessor fault", "#ifdef SERVERDLL\nx = 1\n", {"1: error: #ifdef without #endif"}, 1},
    {"client-only code is not checked", "#ifndef SERVERDLL\nClientThing()\n#endif\n", {}, 0},
    {"length operator line", "local t = {}\nlocal u = {\n#t > 0 and t or nil,\n}\nConPrint(tostring(u))\n", {}, 0},
};

class CheckerCases : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override {
        // A folder per case: ctest runs cases side by side.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterized test's name ends in a slash and the row's index, which would add a
        // folder level: ".../3" becomes "..._3".
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = fs::path(::testing::TempDir()) / ("mapscript_check_" + name) / "scripts";
        fs::create_directories(folder_);
        write("shared.lua", "function Shared() end\n");
        write("typo.lua", "function later()\n  ConPrint('y')\n  SetTimr('later', 1)\nend\n");
    }
    void write(const std::string &name, const std::string &text) {
        // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before the checker reads it.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    fs::path folder_;
};

TEST_P(CheckerCases, ReportsWhatIsWrongWithFileAndLine) {
    const CheckCase &c = GetParam();
    write("level.lua", c.script);
    mscheck::script_checker checker(folder_);
    ASSERT_TRUE(checker.ready());
    std::vector<mscheck::finding> found = checker.check("level.lua", "level.lua");
    std::vector<std::string> texts;
    int errors = 0;
    for (const mscheck::finding &f : found) {
        const std::string main_file = "level.lua:";
        // rfind with position 0 matches only at the start. "level.lua:2:3: error: ..." is cut to
        // "2:3: error: ...", while a typo.lua finding stays whole although it mentions level.lua
        // further on.
        texts.push_back(f.text().rfind(main_file, 0) == 0 ? f.text().substr(main_file.size()) : f.text());
        errors += f.level == mscheck::severity::error ? 1 : 0;
    }
    // Compares whole lists, so a missing, extra or reordered finding fails the row too.
    EXPECT_EQ(texts, c.findings);
    EXPECT_EQ(errors, c.errors);
}

// Tests are numbered by row position, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Checker, CheckerCases, ::testing::ValuesIn(cases));

TEST(CheckerFolder, IncludedFilesAreCheckedWithTheirIncluder) {
    fs::path folder = fs::path(::testing::TempDir()) / "mapscript_check_folder" / "scripts";
    fs::create_directories(folder / "lib");
    std::ofstream(folder / "main.lua") << "#include \"lib/part.lua\"\n";
    std::ofstream(folder / "lib" / "part.lua") << "x = 1\n";
    std::ofstream(folder / "other.lua") << "y = 1\n";
    // lib/part.lua is absent because main.lua includes it; other.lua stays because no script does.
    EXPECT_EQ(mscheck::scripts_of_folder(folder), (std::vector<std::string>{"main.lua", "other.lua"}));
}

// A script is left out only when another script really includes it: not
// for an #include of itself, nor for one inside a Lua comment or an
// excluded branch. A self-include fails to preprocess: an error either way.
TEST(CheckerFolder, EveryScriptTheHostWouldLoadIsChecked) {
    fs::path folder = fs::path(::testing::TempDir()) / "mapscript_check_every" / "scripts";
    fs::create_directories(folder);
    std::ofstream(folder / "level.lua") << "#include \"level.lua\"\nConPrnt(\"x\")\n";
    std::ofstream(folder / "notes.lua") << "--[[\n#include \"door.lua\"\n]]\n-- #include \"lift.lua\"\n"
                                           "#ifdef NEVER\n#include \"gate.lua\"\n#endif\n";
    for (const char *name : {"door.lua", "lift.lua", "gate.lua"})
        std::ofstream(folder / name) << "ConPrnt(\"x\")\n";
    std::vector<std::string> expected{"door.lua", "gate.lua", "level.lua", "lift.lua", "notes.lua"};
    EXPECT_EQ(mscheck::scripts_of_folder(folder), expected);
    mscheck::script_checker checker(folder);
    std::vector<mscheck::finding> found = checker.check("level.lua", "level.lua");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].level, mscheck::severity::error);
    EXPECT_NE(found[0].text().find("nested deeper than 16 files"), std::string::npos) << found[0].text();
}

TEST(CheckerFiles, NamesOutsideTheScriptsFolderAreNotRead) {
    fs::path folder = fs::path(::testing::TempDir()) / "mapscript_check_escape" / "scripts";
    fs::create_directories(folder);
    // Holds a syntax error on purpose: had the checker read it, the finding would differ from the
    // one expected below.
    std::ofstream(folder.parent_path() / "secret.lua") << "x = = 1\n";
    std::ofstream(folder / "level.lua") << "#include \"../secret.lua\"\n";
    mscheck::script_checker checker(folder);
    std::vector<mscheck::finding> found = checker.check("level.lua", "level.lua");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text(), "level.lua:1: error: cannot open include \"../secret.lua\"");
}

TEST(CheckerFiles, LinksLeadingOutOfTheScriptsFolderAreNotRead) {
    fs::path folder = fs::path(::testing::TempDir()) / "mapscript_check_links" / "scripts";
    // Clears what an earlier run left, since create_symlink throws when the link already exists.
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder / "lib");
    std::ofstream(folder.parent_path() / "secret.lua") << "x = = 1\n";
    std::ofstream(folder / "lib/real.lua") << "ConPrint('y')\n";
    fs::create_symlink(folder.parent_path() / "secret.lua", folder / "linked.lua");
    // A relative target is resolved from the link's own folder, so this leads to
    // scripts/lib/real.lua and stays inside.
    fs::create_symlink("lib/real.lua", folder / "inside.lua");
    std::ofstream(folder / "level.lua") << "#include \"inside.lua\"\n#include \"linked.lua\"\n";
    mscheck::script_checker checker(folder);
    std::vector<mscheck::finding> found = checker.check("level.lua", "level.lua");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text(), "level.lua:2: error: cannot open include \"linked.lua\"");
}

} // namespace
