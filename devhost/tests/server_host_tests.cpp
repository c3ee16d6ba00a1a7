// server_host_tests.cpp - the dev host's server driving the real scripting
// plug-in: loading by path, the table, the console queue and level end.
#include "console.h"
#include "game_folder.h"
#include "server/server_host.h"
#include "server/server_world.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ServerHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "scripts");
        console.set_echo(false);
    }

    void write_script(const std::string &name, const std::string &text) {
        std::ofstream(root / "scripts" / name, std::ios::binary) << text;
    }

    os_test::TempFolder temp; // a new folder for every run, removed after it
    fs::path root = temp.path();
    devhost::Console console;
};

TEST_F(ServerHostTest, RunsAScriptThroughThePlugin) {
    write_script("level.lua", "function Hello() error('said hello', 0) end\n");
    devhost::GameFolder game(root);
    devhost::ServerHost server(console, game);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    ASSERT_TRUE(server.start_level("level"));
    console.execute("call Hello");
    EXPECT_NE(console.log().find("*** VM ERROR: said hello\n"), std::string::npos) << console.log();
    // The fatal error queued "disconnect", which ends the level at the frame's
    // end, as failed.
    EXPECT_EQ(server.level_state(), devhost::LevelState::running);
    server.run_frame(0.1f);
    EXPECT_EQ(server.level_state(), devhost::LevelState::failed);
    EXPECT_NE(console.log().find("devhost: level ended by a VM error\n"), std::string::npos) << console.log();
}

// The budgets are console variables of the dev host from the start: typed,
// they count from the next call into the script.
TEST_F(ServerHostTest, ScriptBudgetsAreConsoleVariables) {
    write_script("level.lua", "function spin() while true do end end\n"
                              "function grow() local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1e5) .. i end end\n");
    devhost::GameFolder game(root);
    devhost::ServerHost server(console, game);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    ASSERT_TRUE(server.start_level("level")) << console.log();
    console.execute("ms_script_budget_ms 30");
    console.execute("ms_script_memory_mb 8");
    console.execute("ms_script_budget_ms");
    EXPECT_EQ(console.log().find("Unknown command"), std::string::npos) << console.log();
    EXPECT_NE(console.log().find("\"ms_script_budget_ms\" is \"30\""), std::string::npos) << console.log();
    console.execute("call spin");
    EXPECT_NE(console.log().find("level:1: function 'spin' ran longer than 30 ms and was stopped"), std::string::npos)
        << console.log();
    console.execute("ms_script_budget_ms 5000");
    console.execute("call grow");
    EXPECT_NE(console.log().find("*** VM ERROR: not enough memory"), std::string::npos) << console.log();
}

TEST_F(ServerHostTest, MissingPluginOrScriptIsReported) {
    devhost::GameFolder game(root);
    {
        devhost::ServerHost server(console, game);
        EXPECT_FALSE(server.load_plugin(root / "nothing.so"));
        EXPECT_NE(console.log().find("devhost: cannot load"), std::string::npos);
    }
    devhost::ServerHost server(console, game);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so"));
    EXPECT_FALSE(server.start_level("absent"));
    EXPECT_NE(console.log().find("devhost: no script for map absent\n"), std::string::npos);
}

// Entity numbers typed at the console are read whole: no wrapping through
// atoi, no word read as entity 0.
TEST_F(ServerHostTest, ExecuteTakesOnlyAnEntityIndex) {
    write_script("level.lua", "");
    devhost::GameFolder game(root);
    devhost::ServerHost server(console, game);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    ASSERT_TRUE(server.start_level("level")) << console.log();
    for (const char *index : {"99999999999", "abc", "1x", "-", "\"\""}) {
        console.clear_log();
        console.execute(std::string("execute ") + index + " \"ConPrint('ran')\"");
        std::string shown = index[0] == '"' ? "" : index;
        EXPECT_EQ(console.log(),
                  "execute: \"" + shown + "\" is not an entity index\nusage: execute <entity index> <code>\n")
            << index;
    }
    console.clear_log();
    console.execute("execute 0 \"ConPrint('ran')\"");
    EXPECT_EQ(console.log(), "ran\n");
    EXPECT_EQ(server.level_state(), devhost::LevelState::running);
}

// Ten-megabyte texts from a script: console lines are cut but still end
// and say so; entity texts are stored whole; many renames do not use the
// string pool up, and a text that cannot be stored is reported, the entity
// keeping its name.
TEST_F(ServerHostTest, LongTextsAndManyRenamesLoseNothing) {
    write_script("level.lua",
                 "function Big()\n"
                 "  local big = string.rep('x', 10 * 1024 * 1024)\n"
                 "  ConPrint(big)\n"
                 "  CenterPrint(big)\n"
                 "  local hero = FindEntityByTargetname(nil, 'hero')\n"
                 "  hero.netname = big\n"
                 "  ConPrint('netname ' .. #hero.netname)\n"
                 "  for i = 1, 200000 do hero.targetname = 'hero' .. i end\n"
                 "  ConPrint('renamed ' .. tostring(not IsNullEntity(FindEntityByTargetname(nil, 'hero200000'))))\n"
                 "  hero.targetname = string.rep('y', 80 * 1024 * 1024)\n"
                 "  ConPrint('kept ' .. hero.targetname)\n"
                 "end\n");
    fs::create_directories(root / "maps");
    std::ofstream(root / "maps" / "level.ent", std::ios::binary) << "{\nclassname player\ntargetname hero\n}\n";
    devhost::GameFolder game(root);
    devhost::ServerHost server(console, game);
    devhost::ServerWorld world(server);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    ASSERT_TRUE(server.start_level("level")) << console.log();
    // Copying hundreds of MB may outlast the runaway guard on a loaded
    // machine, and the texts the host keeps count against the memory budget;
    // this test is about the texts, not about time or memory.
    console.execute("ms_script_budget_ms 0");
    console.execute("ms_script_memory_mb 0");
    console.clear_log();
    console.execute("call Big");
    const std::string &log = console.log();
    size_t shown = devhost::Console::max_formatted - 64;
    std::string cut = "x... [cut: " + std::to_string(shown) + " of 10485761 characters shown]\n[center] xxx";
    EXPECT_NE(log.find(cut), std::string::npos) << log.substr(0, 200);
    EXPECT_NE(log.find("x... [cut: " + std::to_string(shown) + " of 10485770 characters shown]\nnetname 10485760\n"),
              std::string::npos);
    EXPECT_NE(log.find("renamed true\n"), std::string::npos);
    EXPECT_NE(log.find("devhost: the string pool is full; a text of 83886080 characters was not stored\n"),
              std::string::npos);
    EXPECT_NE(log.find("kept hero200000\n"), std::string::npos);
    EXPECT_EQ(log.find("VM ERROR"), std::string::npos);
    EXPECT_LT(log.size(), 4 * devhost::Console::max_formatted);
}

// The dev host's exit status says whether the level ran: what the sample's
// suite test and any script driving the dev host rely on.
TEST_F(ServerHostTest, ExitStatusSaysWhetherTheLevelRan) {
    struct Case {
        const char *map;
        const char *script; // null: no script at all
        int status;
    } cases[] = {
        {"fine", "function Tick() ConPrint('tick') end\nCallFunction('Tick', 0.2)\n", 0},
        {"missing", nullptr, 1},
        {"syntax", "function Broken(\n", 1},
        {"main_body", "error('the main body failed')\n", 1},
        {"later", "function Late() error('late') end\nCallFunction('Late', 0.2)\n", 1},
        {"not_fatal", "CallFunction('NoSuchFunction', 0.2)\n", 0},
    };
    fs::path devhost = fs::path(NW_BINARY_DIR) / "devhost" / "devhost";
    for (const Case &c : cases) {
        if (c.script)
            write_script(std::string(c.map) + ".lua", c.script);
        std::string command = devhost.string() + " --game " + root.string() + " --plugins " NW_PLUGIN_DIR
                              " --quiet --frames 5 --map " + c.map;
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.map;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.map;
    }
}

TEST(ConsoleOutput, ACutLineStillEndsAndSaysSo) {
    devhost::Console console;
    console.set_echo(false);
    console.printf("%s|\n", std::string(devhost::Console::max_formatted * 2, 'x').c_str());
    console.printf("next\n");
    size_t shown = devhost::Console::max_formatted - 64;
    std::string expected = std::string(shown, 'x') + "... [cut: " + std::to_string(shown) + " of " +
                           std::to_string(devhost::Console::max_formatted * 2 + 2) + " characters shown]\nnext\n";
    EXPECT_EQ(console.log(), expected);
}

// A long run prints without end; the log keeps only its newest whole lines.
TEST(ConsoleOutput, TheLogKeepsABoundedTailOfWholeLines) {
    devhost::Console console;
    console.set_echo(false);
    size_t largest = 0;
    const int lines = 3 * static_cast<int>(devhost::Console::max_log / 16);
    for (int i = 0; i < lines; ++i) {
        console.printf("line %09d\n", i); // 15 bytes
        largest = std::max(largest, console.log().size());
    }
    EXPECT_LE(largest, devhost::Console::max_log);
    const std::string &log = console.log();
    ASSERT_GE(log.size(), devhost::Console::max_log / 2 - 15);
    EXPECT_EQ(log.compare(0, 5, "line "), 0) << log.substr(0, 20); // starts at a line start
    char last[32];
    std::snprintf(last, sizeof last, "line %09d\n", lines - 1);
    EXPECT_EQ(log.substr(log.size() - 15), last);
    // One huge line still leaves the newest part of it.
    console.print(std::string(3 * devhost::Console::max_log, 'y') + "\n");
    EXPECT_LE(console.log().size(), devhost::Console::max_log);
    EXPECT_EQ(console.log().back(), '\n');
}

TEST(GameFolder, RefusesPathsThatLeaveTheFolder) {
    devhost::GameFolder game("/some/game");
    for (const char *bad : {"../etc/passwd", "/etc/passwd", "scripts/../../x", "\\etc\\passwd", ""})
        EXPECT_TRUE(game.resolve(bad).empty()) << bad;
    EXPECT_EQ(game.resolve("scripts\\demo.lua"), fs::path("/some/game/scripts/demo.lua"));
}

TEST(ConsoleWords, QuotedRunsAreOneWord) {
    struct Case {
        const char *line;
        std::vector<std::string> words;
    } cases[] = {
        {"msgbox \"a b\" title 3", {"msgbox", "a b", "title", "3"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"say \"unterminated", {"say", "unterminated"}},
        {"cmd // comment", {"cmd"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(devhost::tokenize_command(c.line), c.words) << c.line;
}

TEST(ConsoleQueue, SplitsLinesAndSemicolonsOutsideQuotes) {
    devhost::Console console;
    console.set_echo(false);
    std::vector<std::string> seen;
    console.add_command("say", [&](const auto &words) { seen.push_back(words.size() > 1 ? words[1] : ""); });
    console.queue("say one; say \"two;three\"\nsay four\n");
    console.run_queue();
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two;three", "four"}));
}

TEST_F(ServerHostTest, ExecRunsAFileAheadOfTheQueueAndWaitStepsFrames) {
    std::ofstream(root / "steps.cfg", std::ios::binary) << "echo one; wait 2\n// a comment\necho two\n";
    devhost::GameFolder game(root);
    devhost::ServerHost server(console, game);
    console.queue("exec steps.cfg");
    console.queue("echo after");
    console.run_queue(); // the file's lines come before "after"; the wait stops the pass
    EXPECT_EQ(console.log(), "one\n");
    console.run_queue(); // the first waited frame
    EXPECT_EQ(console.log(), "one\n");
    console.run_queue();
    EXPECT_EQ(console.log(), "one\ntwo\nafter\n");

    console.clear_log();
    console.execute("exec missing.cfg");
    console.execute("exec ../steps.cfg");
    EXPECT_EQ(console.log(), "exec: cannot read missing.cfg\nexec: cannot read ../steps.cfg\n");
}

} // namespace
