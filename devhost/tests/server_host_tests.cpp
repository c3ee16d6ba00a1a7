// server_host_tests.cpp - the dev host's server driving the real scripting
// plug-in: loading by path, the table, the console queue and level end.
#include "console.h"
#include "game_folder.h"
#include "server/server_host.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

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
    // The fatal error queued "disconnect", which ends the level at the frame's end.
    EXPECT_EQ(server.level_state(), devhost::LevelState::running);
    server.run_frame(0.1f);
    EXPECT_EQ(server.level_state(), devhost::LevelState::ended);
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

} // namespace
