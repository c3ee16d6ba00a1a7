// menu_host_tests.cpp - the engine's side of the UI's menus in the dev host:
// terminals that run a console command when fired, "fire" and
// "vgui_dashboard_response", the order in which what the UI sends runs, the
// sound slot's warning and the renderer's variables.
#include "client/client_host.h"
#include "console.h"
#include "server/level_file.h"
#include "server/level_loader.h"
#include "server/target_firing.h"
#include "server/world.h"
#include "server/world_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace devhost;
namespace fs = std::filesystem;

// The order of the blocks matters: the tests expect the terminal as #1 and dashboard_4 as #2. The
// terminal's command holds two console lines split by a semicolon.
const char *const terminal_level = R"({
classname point_clientcommand
targetname terminal
command "echo opened; echo twice"
}
{
classname info_target
targetname dashboard_4
}
)";

class MenuHostTest : public ::testing::Test {
protected:
    // Spawning adds its errors to the list the parser filled, so the one check for emptiness
    // covers both steps. The commands are registered once the world has its entities.
    void SetUp() override {
        console.set_echo(false);
        LevelParse parsed = parse_level(terminal_level, "test.ent");
        for (const LevelEntity &e : parsed.entities)
            spawn_entity(world, e, "test.ent", parsed.errors);
        ASSERT_TRUE(parsed.errors.empty());
        register_world_commands(console, world, firing);
        // words[0] is the command's name, so only the first word after it is printed; "echo" alone
        // prints an empty line.
        console.add_command("echo", [this](const std::vector<std::string> &words) {
            console.print((words.size() > 1 ? words[1] : "") + "\n");
        });
    }
    // Runs `lines` as a config file would, to the end of the queue.
    std::string run(const std::string &lines) {
        // Cleared first, so that the returned text belongs to this run alone and can be compared
        // whole.
        console.clear_log();
        console.queue(lines);
        console.run_queue();
        return console.log();
    }

    // The order counts: the world is built on the string pool, and `firing` on the world and the
    // console.
    StringPool strings;
    World world{strings, 64};
    Console console;
    TargetFiring firing{world, console};
};

TEST_F(MenuHostTest, FiringATerminalRunsItsCommandBeforeTheRestOfTheQueue) {
    // "fire terminal" logs its line, then the terminal's "echo opened; echo twice" runs ahead of
    // "echo after", which was already waiting in the queue.
    EXPECT_EQ(run("fire terminal\necho after"),
              "devhost: fire terminal #1 (point_clientcommand) by #0, code 0, value 0\nopened\ntwice\nafter\n");
    EXPECT_EQ(run("fire"), "usage: fire <target>\n");
    EXPECT_EQ(run("fire nobody"), "devhost: fire: no entity is named \"nobody\"\n");
}

TEST_F(MenuHostTest, DashboardResponsesAreLoggedAndFireThePuzzlesTarget) {
    // Quotes around the words make no difference. Puzzle 4 fires the target "dashboard_4", and the
    // answer is handed on as the code.
    EXPECT_EQ(run("vgui_dashboard_response \"4\" \"0\""),
              "devhost: dashboard puzzle 4 answered 0 (solved)\n"
              "devhost: fire dashboard_4 #2 (info_target) by #0, code 0, value 0\n");
    // A failed answer fires the target as well; only the code, now 1, tells it apart.
    EXPECT_EQ(run("vgui_dashboard_response 4 1"),
              "devhost: dashboard puzzle 4 answered 1 (short circuit)\n"
              "devhost: fire dashboard_4 #2 (info_target) by #0, code 1, value 0\n");
    // The answer is logged even when no entity carries the puzzle's name.
    EXPECT_EQ(run("vgui_dashboard_response 9 0"), "devhost: dashboard puzzle 9 answered 0 (solved)\n"
                                                  "devhost: no entity is named \"dashboard_9\"\n");
    // One word too few, a puzzle that is no number, and "1e3", which has to be turned down whole
    // instead of being read as 1.
    for (const char *bad : {"vgui_dashboard_response 4", "vgui_dashboard_response x 0",
                            "vgui_dashboard_response 4 1e3"})
        EXPECT_EQ(run(bad), "usage: vgui_dashboard_response <puzzle> <code>\n") << bad;
}

TEST(ConsoleInsertNext, WhatOneLineSendsRunsNextInOrder) {
    Console console;
    console.set_echo(false);
    std::string ran;
    console.add_command("send", [&](const std::vector<std::string> &) {
        // The second insertion must land behind the first, not in front of it, yet still before
        // the waiting "b". With "a;send;b" queued, that gives a, x, y, z, b.
        console.insert_next("x", devhost::LineOrigin::modification);
        console.insert_next("y;z", devhost::LineOrigin::modification);
    });
    // `name` is captured by value because it changes with each turn of the loop, while `ran` is
    // shared by reference.
    for (const char *name : {"a", "b", "x", "y", "z"})
        console.add_command(name, [&ran, name](const std::vector<std::string> &) { ran += name; });
    console.queue("a;send;b");
    console.run_queue();
    EXPECT_EQ(ran, "axyzb");
}

TEST(ClientMenuSlots, SoundsAreLoggedAndMissingOnesWarnedAndRendererVariablesExist) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("menu_host_test_" + std::to_string(::getpid()));
    fs::create_directories(folder / "hudkit");
    // Four bytes will do, since the test is about the file being there. The temporary stream
    // closes at the end of the statement, before the client looks.
    std::ofstream(folder / "hudkit" / "tone3.wav") << "RIFF";
    Console console;
    console.set_echo(false);
    GameFolder game(folder);
    {
        ClientHost client(console, game, ClientOptions{320, 240, ""});
        hudkit_host_table table{};
        fill_client_table(table);
        table.play_sound("hudkit/tone3.wav", 1.0f);
        EXPECT_EQ(console.log(), "[sound] hudkit/tone3.wav (volume 1.00)\n");
        console.clear_log();
        // A missing file, a name that climbs out and a null name are each logged and then warned
        // about; null is printed as "(null)".
        table.play_sound("hudkit/tone19.wav", 1.0f);
        table.play_sound("../outside.wav", 1.0f);
        table.play_sound(nullptr, 1.0f);
        EXPECT_EQ(console.log(),
                  "[sound] hudkit/tone19.wav (volume 1.00)\n"
                  "devhost: warning: sound \"hudkit/tone19.wav\" is missing from the game folder\n"
                  "[sound] ../outside.wav (volume 1.00)\n"
                  "devhost: warning: sound \"../outside.wav\" is missing from the game folder\n"
                  "[sound] (null) (volume 1.00)\n"
                  "devhost: warning: sound \"(null)\" is missing from the game folder\n");

        // Nothing here has set these variables, so the values are the ones the client starts with.
        EXPECT_EQ(table.get_cvar_float("r_texture_anisotropy"), 8.0f);
        EXPECT_EQ(table.get_cvar_float("r_refractions"), 2.0f);
        EXPECT_EQ(table.get_cvar_float("r_pp_motionblur"), 0.0f);
    }
    // A value set before the client starts (a config file) is kept.
    console.cvar_set("r_mirrors", "0");
    {
        // The first client is gone by now. The second must find the 0 set above and leave it
        // alone.
        ClientHost client(console, game, ClientOptions{320, 240, ""});
        EXPECT_EQ(console.cvar_float("r_mirrors"), 0.0f);
    }
    // Reached even after a failed check, since EXPECT, unlike ASSERT, doesn't leave the test.
    fs::remove_all(folder);
}

} // namespace
