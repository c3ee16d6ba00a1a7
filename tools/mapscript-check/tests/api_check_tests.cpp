// api_check_tests.cpp - what the checker finds with the script API, the
// level file and the usual Lua mistakes: a table of small scripts (and level
// files), each finding with its file, line and column.
#include "finding_format.h"
#include "known_names.h"
#include "plain_lua_check.h"
#include "script_checker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One row is a small game: a script, perhaps a level file, and the exact lines the checker must
// give for them. An empty findings list is a claim too: it says the checker must stay silent on
// text that merely resembles a mistake.
struct ApiCase {
    const char *what;
    const char *script;                // scripts/level.lua
    const char *level;                 // maps/level.ent, or null
    // Compared whole and in order, so a row with two findings lists them in the order the checker
    // returns them. Lines and columns count from 1: in `hero.helth = 5` the name after the dot
    // starts at column 6, which gives 2:6 when it stands on the second line.
    std::vector<std::string> findings; // gcc lines, shown as "scripts/level.lua" and "maps/level.ent"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ApiCase. Without it a failing case would be shown as the raw bytes of the struct instead of its
// description.
void PrintTo(const ApiCase &c, std::ostream *os) { *os << c.what; }

// A row's position becomes the number in its test name, so a row put in the middle renumbers those
// after it. Columns depend on the sort of fault: a bad argument list is placed at the opening
// parenthesis (`FireTargets()` gives 12, after eleven letters), while a bad method call is placed
// at the method's name (`ConPrint(v:dot())` gives 12, the `d`).
const ApiCase api_cases[] = {
    // ---- classes: fields, methods, read-only properties ----
    {"unknown field written on a global entity", "hero = FindEntityByClassname(nil, 'player')\nhero.helth = 5\n",
     nullptr, {"scripts/level.lua:2:6: error: entity has no field 'helth' to write; did you mean 'health'?"}},
    {"unknown field read on a local entity", "local e = entity()\nConPrint(e.netnme)\n", nullptr,
     {"scripts/level.lua:2:12: error: entity has no field 'netnme'; did you mean 'netname'?"}},
    {"read-only property written", "local e = entity()\ne.classname = 'x'\n", nullptr,
     {"scripts/level.lua:2:3: error: entity.classname is read-only"}},
    {"a property given the wrong kind", "local e = entity()\ne.origin = 5\n", nullptr,
     {"scripts/level.lua:2:3: error: entity.origin takes vector, not number"}},
    {"method a vector does not have", "local v = vector(1, 2, 3)\nConPrint(v:lenght())\n", nullptr,
     {"scripts/level.lua:2:12: error: vector has no method 'lenght'; did you mean 'length'?"}},
    {"results of an API function have their classes",
     "local forward, right = AngleVectors(vector())\nConPrint(forward.x .. right.q)\n", nullptr,
     {"scripts/level.lua:2:29: error: vector has no field 'q'"}},
    {"traceline and globalvars fields", "local t = TraceLine(vector(), vector(), 1, entity())\n"
                                        "ConPrint(t.fractoin)\nt.fraction = 1\nConPrint(globalvars().mapnme)\n",
     nullptr,
     {"scripts/level.lua:2:12: error: traceline has no field 'fractoin'; did you mean 'fraction'?",
      "scripts/level.lua:3:3: error: traceline.fraction is read-only",
      "scripts/level.lua:4:23: error: globalvars has no field 'mapnme'; did you mean 'mapname'?"}},
    {"cvar fields", "local c = cvar('x', 1)\nc.value = 2\nConPrint(c.strng)\n", nullptr,
     {"scripts/level.lua:3:12: error: cvar has no field 'strng'; did you mean 'string'?"}},
    {"vector arithmetic keeps the class", "local v = vector(1, 2, 3) + vector(0, 0, 1) * 2\nConPrint(v.w)\n", nullptr,
     {"scripts/level.lua:2:12: error: vector has no field 'w'"}},
    {"a local given values of two kinds has none", "local v = vector()\nv = 5\nConPrint(v.helth)\n", nullptr, {}},
    {"a method read as a value", "local v = vector()\nlocal f = v.length\nConPrint(f(v))\n", nullptr, {}},
    // ---- tables and call forms ----
    {"unknown function of flags", "flags.SetBol('x', true)\n", nullptr,
     {"scripts/level.lua:1:7: error: flags has no field 'SetBol'; did you mean 'SetBool'?"}},
    {"unknown function of a library table", "ConPrint(string.formt('%d', 1))\n", nullptr,
     {"scripts/level.lua:1:17: error: string has no field 'formt'; did you mean 'format'?"}},
    {"a table field the script defines", "function string.trim(s) return s end\nConPrint(string.trim(' x'))\n",
     nullptr, {}},
    {"wrong number of arguments", "FireTargets()\n", nullptr,
     {"scripts/level.lua:1:12: error: FireTargets takes 3 or 4 arguments, not 0"}},
    {"wrong kind of argument", "SetTimer('Tick', 'soon')\nfunction Tick() end\n", nullptr,
     {"scripts/level.lua:1:9: error: no form of SetTimer takes (string, string); it takes (string?, number)"}},
    {"constructor forms", "local v = vector(1, 2)\nConPrint(tostring(v))\n", nullptr,
     {"scripts/level.lua:1:17: error: vector takes 0, 1 or 3 arguments, not 2"}},
    {"method arguments", "local v = vector()\nConPrint(v:dot())\n", nullptr,
     {"scripts/level.lua:2:12: error: vector:dot takes 1 argument, not 0"}},
    {"a last call gives its known results", "local v = vector(AngleVectors(vector()))\nConPrint(tostring(v))\n",
     nullptr, {"scripts/level.lua:1:17: error: no form of vector takes (vector, vector, vector); it takes (number, number, number)"}},
    {"a last call of unknown results may fill the rest", "local function three() return 1, 2, 3 end\n"
                                                           "ConPrint(tostring(vector(three())))\n",
     nullptr, {}},
    {"a script's own function of an API name is not checked", "function FireTargets() end\nFireTargets()\n",
     nullptr, {"scripts/level.lua:1:10: warning: assignment replaces the script API's 'FireTargets'"}},
    // ---- the usual Lua mistakes ----
    {"unused local and local function", "local a = 1\nlocal function helper() end\nlocal _ignored = 2\n", nullptr,
     {"scripts/level.lua:1:7: warning: unused local 'a'", "scripts/level.lua:2:16: warning: unused local function 'helper'"}},
    {"parameters and loop variables may go unused",
     "function Use(self, activator)\n  for i, v in pairs({}) do end\n  for k = 1, 2 do end\nend\n", nullptr, {}},
    {"shadowing an API name", "local vector = 2\nConPrint(tostring(vector))\nfunction f(entity) return entity end\n",
     nullptr,
     {"scripts/level.lua:1:7: warning: local 'vector' shadows the script API's 'vector'",
      "scripts/level.lua:3:12: warning: local 'entity' shadows the script API's 'entity'"}},
    {"caching an API function is not shadowing", "local ConPrint = ConPrint\nConPrint('x')\n", nullptr, {}},
    {"local used before it is set", "local later\nConPrint(tostring(later))\nlater = 1\n", nullptr,
     {"scripts/level.lua:2:19: warning: local 'later' is used before it is set"}},
    {"a local set in a loop or a closure may be read first",
     "local last\nfor i = 1, 2 do\n  if last then ConPrint('again') end\n  last = i\nend\n"
     "local cb\nlocal function f() return cb end\ncb = f\n",
     nullptr, {}},
    {"global set once and never read", "stray = 4\ncounted = 0\ncounted = counted + 1\n", nullptr,
     {"scripts/level.lua:1:1: warning: global 'stray' is set but never read"}},
    {"globals the host reads by name are read", "ticks = 0\nfunction Tick() end\nSetTimer('Tick', 1)\n"
                                                "handler = function() end\n",
     nullptr, {"scripts/level.lua:1:1: warning: global 'ticks' is set but never read"}},
    {"a library field tested for is asked about, not misspelt",
     "local unpack = table.unpack or unpack\nif string.trimmed then ConPrint('x') end\n"
     "ConPrint(tostring(not math.type))\nConPrint(tostring(unpack))\n",
     nullptr, {}},
    {"a library field used is still checked", "ConPrint(tostring(table.unpack))\n", nullptr,
     {"scripts/level.lua:1:25: error: table has no field 'unpack'"}},
    {"_G.name is the global name", "_G.counter = 1\nfunction _G.Bump() counter = counter + 1 end\n"
                                   "ConPrint(tostring(_G.countr))\n",
     nullptr, {"scripts/level.lua:3:22: error: unknown global 'countr'; did you mean 'counter'?"}},
    {"code the text does not show may define globals",
     "loadstring('made = 1')()\nConPrint(tostring(made))\nstray = 4\nConPrint(string.trim)\n", nullptr, {}},
    {"the API's tables are checked whatever else the script loads", "loadstring('x = 1')()\nflags.SetBol('x', true)\n",
     nullptr, {"scripts/level.lua:2:7: error: flags has no field 'SetBol'; did you mean 'SetBool'?"}},
    // ---- level files ----
    {"use names a function the script does not define", "function OnVaultOpened(self) end\n",
     "{\nclassname func_door\ntargetname vault\nuse OnVaultOpend\n}\n",
     {"maps/level.ent:4:5: error: use names 'OnVaultOpend', which the script does not define; did you mean "
      "'OnVaultOpened'?"}},
    {"target nobody names", "ConPrint('x')\n", "{\nclassname trigger\ntarget vaultt\n}\n{\nclassname door\n"
                                               "targetname vault\n}\n",
     {"maps/level.ent:3:8: warning: target 'vaultt' names no entity of the level; did you mean 'vault'?"}},
    {"the script fires a name no entity has",
     "FireTargets('gaet', entity(), 0, 1)\nlocal e = FindEntityByTargetname(nil, 'gate')\ne.targetname = 'moved'\n"
     "FireTargets('moved', e, 0, 1)\n",
     "{\nclassname door\ntargetname gate\n}\n",
     {"scripts/level.lua:1:13: warning: no entity of the level is named 'gaet'"}},
    {"a fault of the level file", "ConPrint('x')\n", "{\nclassname door\nbroken\n}\n",
     {"maps/level.ent:3: error: the key 'broken' has no value"}},
    {"a level whose names all agree", "function OnUse(self, activator) end\n",
     "{\nclassname door\ntargetname gate\nuse OnUse\n}\n{\nclassname button\ntarget gate\n}\n", {}},
};

// Gives each row its own game folder on disk with `scripts` and `maps` side by side. The tests
// hand the checker just the scripts folder and the script's name, so rows that expect findings in
// maps/level.ent also depend on this layout for the level file to be found.
class ApiCases : public ::testing::TestWithParam<ApiCase> {
protected:
    void SetUp() override {
        // For a parameterized test this name ends in a slash and the row's number, which is what
        // keeps the folders of two rows apart.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The slash would otherwise act as a path separator and split the name into nested
        // folders; with it replaced, a name ending in `/12` ends in `_12` and stays one folder
        // name.
        std::replace(name.begin(), name.end(), '/', '_');
        game_ = fs::path(::testing::TempDir()) / ("mapscript_check_api_" + name);
        // Must come before the folders are made. On a first run there is nothing to delete, which
        // remove_all reports as a count of zero and not as a failure.
        fs::remove_all(game_); // a level file an earlier run left at this case's number
        fs::create_directories(game_ / "scripts");
        // Made even for rows without a level file, so for those the checker meets an empty maps
        // folder.
        fs::create_directories(game_ / "maps");
    }
    // The path is relative to the case's game folder, and its parent must already exist, since
    // opening a stream creates no folders. Binary mode keeps `\n` as one byte on Windows. The
    // stream is a temporary, so it is flushed and closed when the statement ends and the checker
    // can read the complete text right after.
    void write(const fs::path &path, const std::string &text) { std::ofstream(game_ / path, std::ios::binary) << text; }
    // Set in SetUp and used by both write and the test body. Nothing deletes the folder after the
    // test, so the files of a failing case can be looked at until the same case runs again.
    fs::path game_;
};

// Writes the row's files, runs the checker on the script as a caller would, and compares the
// formatted findings, so the wording, the places and the formatting are tested together.
TEST_P(ApiCases, FindsWhatFailsWithFileLineAndColumn) {
    const ApiCase &c = GetParam();
    write("scripts/level.lua", c.script);
    // A null level means that no file exists, which is a different input from an empty level file.
    // The test also keeps a null pointer from being turned into a std::string, which is undefined.
    if (c.level)
        write("maps/level.ent", c.level);
    mscheck::script_checker checker(game_ / "scripts");
    // Stops the case here if the checker could not be set up; otherwise a row that expects no
    // findings could pass because nothing had been checked.
    ASSERT_TRUE(checker.ready());
    std::vector<std::string> texts;
    // The first argument names the script within the folder given to the checker, the second is
    // the name that findings show. That is why the expected lines start with `scripts/level.lua`
    // and not with a temporary path.
    for (const mscheck::finding &f : checker.check("level.lua", "scripts/level.lua"))
        texts.push_back(f.text());
    // Comparing whole vectors catches a missing, an extra and a reordered finding alike, and a
    // failure prints both lists.
    EXPECT_EQ(texts, c.findings);
}

// Makes one test per array element, so a new row needs no other change to be run.
INSTANTIATE_TEST_SUITE_P(Checker, ApiCases, ::testing::ValuesIn(api_cases));

// A finding in an included file carries that file's own line and column.
TEST(CheckerIncludes, FindingsInIncludedFilesHaveTheirOwnColumns) {
    // This folder is not cleared first; both files are opened for writing below, which truncates
    // what an earlier run left.
    fs::path folder = fs::path(::testing::TempDir()) / "mapscript_check_include_columns" / "scripts";
    fs::create_directories(folder);
    std::ofstream(folder / "level.lua") << "ConPrint('a')\n#include \"doors.lua\"\nOpen()\n";
    // The fault is on this file's third line: two spaces, `ConPrint(` up to column 11, `v` at 12,
    // the dot at 13 and `k` at 14.
    std::ofstream(folder / "doors.lua") << "function Open()\n  local v = vector()\n  ConPrint(v.k)\nend\n";
    mscheck::script_checker checker(folder);
    std::vector<mscheck::finding> found = checker.check("level.lua", "level.lua");
    // An ASSERT and not an EXPECT, because the next line reads element 0, which must not happen on
    // an empty vector.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text(), "doors.lua:3:14: error: vector has no field 'k' (included from level.lua:2)");
}

// Locating findings reads each file once: a big script with one unknown
// global per function gets every finding at its own line and column.
TEST(CheckerScale, EveryFindingOfABigScriptIsPlaced) {
    // A folder of its own keeps this large script away from the other tests' files.
    fs::path folder = fs::path(::testing::TempDir()) / "mapscript_check_big" / "scripts";
    fs::create_directories(folder);
    // At three lines per function this makes a script of 60,000 lines, enough for work that
    // rereads the file for each finding to show up as a very slow test.
    constexpr int functions = 20000;
    {
        // The inner block ends the stream's life, which writes out its buffer. Without it the
        // checker would be run while the tail of the script might still be unwritten.
        std::ofstream out(folder / "big.lua");
        for (int i = 0; i < functions; ++i)
            out << "function handler_" << i << "(a)\n  return a + missing_" << i << "\nend\n";
    }
    mscheck::script_checker checker(folder);
    std::vector<mscheck::finding> found = checker.check("big.lua", "big.lua");
    // Exactly one finding per function also means that the handlers, which nothing calls, bring no
    // warnings of their own. As an ASSERT it guards the indexing below.
    ASSERT_EQ(found.size(), static_cast<size_t>(functions));
    // Samples the two ends and the middle, relying on findings being in script order. For the last
    // function i is 19999, so its line is 3 * 19999 + 2 = 59999. Column 14 follows from the text `
    // return a + `, which is 13 characters long.
    for (int i : {0, 1, functions / 2, functions - 1}) {
        EXPECT_EQ(found[static_cast<size_t>(i)].line, 3 * i + 2);
        EXPECT_EQ(found[static_cast<size_t>(i)].column, 14);
        EXPECT_EQ(found[static_cast<size_t>(i)].message, "unknown global 'missing_" + std::to_string(i) + "'");
    }
}

// The suggester's piece index finds what comparing every name finds: edits
// at the start, the middle and the end, two edits, case, swaps, among many
// names of the same lengths.
TEST(CheckerSuggestions, ThePieceIndexAgreesWithComparingEveryName) {
    // Holds two very short names besides the longer ones, since a name of two or three letters has
    // few pieces to be looked up by.
    std::set<std::string> known{"FireTargets", "FireTargetsDelayed", "SetTimer", "ConPrint", "health", "ab", "xyz"};
    // Adds handler_0 to handler_499, which differ just in their digits, so a lookup by shared
    // pieces meets many near candidates and still has to pick the right one.
    for (int i = 0; i < 500; ++i)
        known.insert("handler_" + std::to_string(i));
    mscheck::name_suggester suggester(known);
    // An empty suggestion means that no known name is close enough to be offered.
    struct Want {
        const char *name, *suggestion;
    };
    // Some rows settle more than one edit: handler_42x is one edit from handler_42 but also from
    // handler_420 to handler_429, so it fixes which of the equally near names wins.
    // handler_1000000 is four digits longer than handler_100 and must get no suggestion.
    const Want wants[] = {
        {"XireTargets", "FireTargets"},       {"FireTaXgets", "FireTargets"},   {"FireTargetX", "FireTargets"},
        {"ireTargets", "FireTargets"},        {"FireTargetss", "FireTargets"},  {"FireTargetDelayed", "FireTargetsDelayed"},
        {"FireTagretsDelayed", "FireTargetsDelayed"}, {"conprint", "ConPrint"}, {"SetTimr", "SetTimer"},
        {"helth", "health"},                  {"handler_42x", "handler_42"},    {"xhandler_42", "handler_42"},
        {"handlr_7", "handler_7"},            {"mystery", ""},                  {"AB", "ab"},
        {"handler_1000000", ""},
    };
    for (const Want &w : wants) {
        // This line holds the answer to a fixed expectation and the next holds it to a plain
        // comparison over the same set. If this one fails alone, both ways agree and the matching
        // rule or the table has changed; if the next one fails, the index and the comparison
        // disagree.
        EXPECT_EQ(suggester.closest(w.name), w.suggestion) << w.name;
        EXPECT_EQ(suggester.closest(w.name), mscheck::closest_name(w.name, known)) << w.name;
    }
}

// The JSON form holds what the gcc form says, field by field.
TEST(CheckerFormats, JsonHoldsEveryFieldOfAFinding) {
    // The first finding has a place and an include trail; the second has line and column 0, which
    // stand for no place, and a byte that is not valid UTF-8.
    std::vector<mscheck::finding> findings{
        {mscheck::severity::error, "scripts/a.lua", 3, 7, "entity has no field 'x'", " (included from scripts/b.lua:2)",
         "unknown-field", "", 0},
        {mscheck::severity::warning, "maps/a.ent", 0, 0, "bad \xff byte", "", "level-file-error", "", 0}};
    EXPECT_EQ(mscheck::gcc_lines(findings), "scripts/a.lua:3:7: error: entity has no field 'x' (included from "
                                             "scripts/b.lua:2)\nmaps/a.ent: warning: bad \xff byte\n");
    // Parsing is a check in itself: the library throws on text that is not valid UTF-8, so the
    // \xff byte must not reach the document as it stands.
    nlohmann::json document = nlohmann::json::parse(mscheck::json_document(findings));
    EXPECT_EQ(document["tool"], "mapscript-check");
    EXPECT_EQ(document["version"], 1);
    ASSERT_EQ(document["findings"].size(), 2u);
    const nlohmann::json &first = document["findings"][0];
    EXPECT_EQ(first["file"], "scripts/a.lua");
    EXPECT_EQ(first["line"], 3);
    EXPECT_EQ(first["column"], 7);
    EXPECT_EQ(first["severity"], "error");
    EXPECT_EQ(first["message"], "entity has no field 'x'");
    // The trail is kept in the finding as readable text, ` (included from scripts/b.lua:2)`; here
    // it has to come out as a list of bare places without the words around them.
    EXPECT_EQ(first["included_from"], nlohmann::json::array({"scripts/b.lua:2"}));
    EXPECT_EQ(document["findings"][1]["severity"], "warning");
    // Unlike the gcc form, the JSON form keeps the field and gives 0 when there is no line.
    EXPECT_EQ(document["findings"][1]["line"], 0);
}

// Each accepted name asks for a format other than the one the variable holds at that moment, so a
// call that returned true without storing its result would fail the following check.
TEST(CheckerFormats, FormatNames) {
    mscheck::output_format format = mscheck::output_format::gcc;
    EXPECT_TRUE(mscheck::format_named("json", format));
    EXPECT_EQ(format, mscheck::output_format::json);
    EXPECT_TRUE(mscheck::format_named("gcc", format));
    EXPECT_EQ(format, mscheck::output_format::gcc);
    EXPECT_TRUE(mscheck::format_named("sarif", format));
    EXPECT_EQ(format, mscheck::output_format::sarif);
    // An unknown name is refused, and so is a known one in capitals: the match is case-sensitive.
    EXPECT_FALSE(mscheck::format_named("xml", format));
    EXPECT_FALSE(mscheck::format_named("SARIF", format));
}

// The SARIF form: places below each folder's base id, columns in code
// points, include lines as related locations, a did-you-mean as a fix.
TEST(CheckerFormats, SarifPlacesColumnsAndFixes) {
    // The space in `my game` is deliberate, since it has to be percent-encoded in the folder's
    // URI.
    fs::path game = fs::path(::testing::TempDir()) / "mapscript_check_sarif" / "my game";
    fs::create_directories(game / "scripts");
    // The file has to exist because a byte column can be turned into code points only with the
    // text of the line at hand. Binary mode writes the two-byte letters and the line ends exactly
    // as given.
    std::ofstream(game / "scripts" / "a.lua", std::ios::binary) << "x = 1\nConPrint('\xc3\xa9\xc3\xa9') SetTimr()\n";
    // Uses forward slashes on every platform, the form that URIs need.
    std::string a = (game / "scripts" / "a.lua").generic_string();
    // Two folders are passed so that the numbering of base ids is covered. The last finding's file
    // lies outside the folder it is listed with, and b.lua is named in a trail without being
    // written, as an include place has a line but no column to convert.
    std::vector<mscheck::checked_folder> checked{
        {game,
         {{mscheck::severity::error, a, 2, 19, "unknown global 'SetTimr'; did you mean 'SetTimer'?",
           " (included from " + (game / "scripts" / "b.lua").generic_string() + ":4)", "unknown-global", "SetTimer", 7},
          {mscheck::severity::note, a, 0, 0, "not followed", "", "source-not-followed", "", 0}}},
        {game.parent_path() / "other",
         {{mscheck::severity::warning, "/elsewhere/c.lua", 1, 1, "unused local 'c'", "", "unused-local", "", 0}}}};
    // The second argument is the tool's own version, which must end up under the driver and not in
    // the log's `version`, where the SARIF version belongs.
    nlohmann::json log = nlohmann::json::parse(mscheck::sarif_document(checked, "9.9"));
    EXPECT_EQ(log["version"], "2.1.0");
    const nlohmann::json &run = log["runs"][0];
    EXPECT_EQ(run["tool"]["driver"]["version"], "9.9");
    EXPECT_EQ(run["columnKind"], "unicodeCodePoints");
    EXPECT_EQ(run["invocations"][0]["executionSuccessful"], true);
    // The third argument, true when left out, sets executionSuccessful. Passing no folders at all
    // shows that the document still holds a run with an invocation to carry it.
    EXPECT_EQ(nlohmann::json::parse(mscheck::sarif_document({}, "9.9", false))["runs"][0]["invocations"][0]
                                   ["executionSuccessful"],
              false);
    std::string base = run["originalUriBaseIds"]["GAMEFOLDER"]["uri"];
    EXPECT_EQ(base.substr(0, 8), "file:///");
    // The closing slash matters: when a relative URI is resolved, whatever follows the base's last
    // slash is replaced, so without it `my%20game` would drop out of the path.
    EXPECT_EQ(base.substr(base.size() - 10), "my%20game/");
    // The second folder is given its own id even though its one finding is not placed below it.
    EXPECT_TRUE(run["originalUriBaseIds"].contains("GAMEFOLDER2"));
    // Results keep the order of the folders and of the findings within each: 0 and 1 come from the
    // first folder, 2 from the second.
    const nlohmann::json &first = run["results"][0];
    EXPECT_EQ(first["level"], "error");
    EXPECT_EQ(first["ruleId"], "unknown-global");
    // ruleIndex is a position in the driver's rule list, so the entry found there must carry the
    // same id as the result.
    EXPECT_EQ(run["tool"]["driver"]["rules"][first["ruleIndex"].get<int>()]["id"], "unknown-global");
    const nlohmann::json &place = first["locations"][0]["physicalLocation"];
    EXPECT_EQ(place["artifactLocation"]["uri"], "scripts/a.lua");
    EXPECT_EQ(place["artifactLocation"]["uriBaseId"], "GAMEFOLDER");
    EXPECT_EQ(place["region"]["startLine"], 2);
    // The finding's column counts bytes: 19, less one extra byte for each of the two letters, is
    // 17.
    EXPECT_EQ(place["region"]["startColumn"], 17); // two letters of two bytes before it
    // Both the file and the line are taken back out of the trail's text. The path holds a space,
    // so it cannot simply be cut at the first one.
    EXPECT_EQ(first["relatedLocations"][0]["physicalLocation"]["artifactLocation"]["uri"], "scripts/b.lua");
    EXPECT_EQ(first["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 4);
    const nlohmann::json &replacement = first["fixes"][0]["artifactChanges"][0]["replacements"][0];
    EXPECT_EQ(replacement["deletedRegion"]["startColumn"], 17);
    // The end column is exclusive: the finding's length of 7 added to 17 gives 24.
    EXPECT_EQ(replacement["deletedRegion"]["endColumn"], 24);
    EXPECT_EQ(replacement["insertedContent"]["text"], "SetTimer");
    const nlohmann::json &note = run["results"][1];
    EXPECT_EQ(note["level"], "note");
    EXPECT_FALSE(note["locations"][0]["physicalLocation"].contains("region"));
    EXPECT_FALSE(note.contains("fixes"));
    // A path below none of the checked folders is written as a full file URI, and a base id next
    // to it would be meaningless.
    const nlohmann::json &outside = run["results"][2]["locations"][0]["physicalLocation"]["artifactLocation"];
    EXPECT_EQ(outside["uri"], "file:///elsewhere/c.lua");
    EXPECT_FALSE(outside.contains("uriBaseId"));
}

// A row for the checker of ordinary Lua files: a single text, with neither a script API nor a
// level file behind it.
struct PlainCase {
    const char *what;
    const char *text;
    std::vector<std::string> findings; // gcc lines, the file shown as "t.lua"
};

// A separate overload is needed for this type, again in its own namespace so that GoogleTest can
// find it.
void PrintTo(const PlainCase &c, std::ostream *os) { *os << c.what; }

const PlainCase plain_cases[] = {
    {"the interpreter's first line and arg", "#!/usr/bin/env lua\nprint(arg[0], io.write, os.clock)\n", {}},
    {"a later version's fields and globals", "local unpack = table.unpack\nprint(unpack, utf8, math.type)\n", {}},
    {"a compile fault has its line", "local x =\n", {"t.lua:2: error: unexpected symbol near '<eof>'"}},
    {"no script API in plain Lua", "print(ConPrint)\n", {"t.lua:1:7: warning: unknown global 'ConPrint'"}},
    {"a misspelt library name", "prnit('x')\n", {"t.lua:1:1: error: unknown global 'prnit'; did you mean 'print'?"}},
    {"globals of a required module are not known", "require 'pl'\nprint(tablex.copy({}))\n", {}},
    {"globals served by an environment's metatable",
     "setmetatable(getfenv(), {__index = function(_, k) return os.getenv(k) end})\nprint(PATH)\n", {}},
    {"a precompiled chunk is refused unread", "\x1bLua\x51\x00\x01\x04\xff\xff",
     {"t.lua: error: a precompiled chunk, not Lua text"}},
    {"the usual mistakes", "local unused = 1\nonce = 2\n",
     {"t.lua:1:7: warning: unused local 'unused'", "t.lua:2:1: warning: global 'once' is set but never read"}},
};

// Holds no state, as each case needs one file and no folders; TEST_P still requires a fixture type
// that carries the parameter.
class PlainCases : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainCases, FindsWhatTheInterpreterWouldMeet) {
    const PlainCase &c = GetParam();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Needed here for the file to be made at all: with the slash left in, the path would point
    // into a folder that nobody creates, and a stream cannot open a file there.
    std::replace(name.begin(), name.end(), '/', '_');
    fs::path file = fs::path(::testing::TempDir()) / ("mapscript_check_plain_" + name + ".lua");
    // Opening truncates an earlier run's file, so nothing has to be removed first. Streaming a
    // char pointer stops at the first zero byte, so a row's text reaches the file just up to
    // there.
    std::ofstream(file, std::ios::binary) << c.text;
    std::vector<std::string> texts;
    // Reads from the real path but shows `t.lua`, which keeps the expected lines free of the
    // temporary folder.
    for (const mscheck::finding &f : mscheck::check_plain_lua(file, "t.lua"))
        texts.push_back(f.text());
    EXPECT_EQ(texts, c.findings);
}

// Shares the `Checker` prefix with the other table; the names still differ through the fixture's
// name.
INSTANTIATE_TEST_SUITE_P(Checker, PlainCases, ::testing::ValuesIn(plain_cases));

// A file that cannot be opened is reported as a finding without line or column, so a caller can
// tell it from a file in which nothing was found.
TEST(CheckerPlain, AFileThatDoesNotReadIsAnError) {
    std::vector<mscheck::finding> found = mscheck::check_plain_lua("/nonexistent/x.lua", "x.lua");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text(), "x.lua: error: cannot read the file");
}

} // namespace
