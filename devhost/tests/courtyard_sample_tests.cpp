// courtyard_sample_tests.cpp - the bundled courtyard level run through the
// real scripting plug-in over the dev host's world: the script's tour of the
// API must reach the world and come back with what the level holds.
#include "console.h"
#include "game_folder.h"
#include "server/server_host.h"
#include "server/server_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace devhost;

// The server with its world, as the dev host runs it.
class CourtyardTest : public ::testing::Test {
protected:
    // ASSERT_TRUE fails fatally here, and GoogleTest then skips the test body, so no level is
    // started without the plug-in.
    void SetUp() override {
        console.set_echo(false);
        ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    }

    // Searches the whole log for a substring, so neither the order of lines nor how often they
    // appear is checked.
    bool has(const std::string &text) const { return console.log().find(text) != std::string::npos; }

    // Members are built in this order and destroyed in reverse: the server takes the console and
    // game folder, and the world takes the server, so each must come after what it uses.
    Console console;
    GameFolder game{fs::path(NW_SOURCE_DIR) / "sample"};
    ServerHost server{console, game};
    ServerWorld world{server};
};

TEST_F(CourtyardTest, TheTourRunsAgainstTheWorld) {
    ASSERT_TRUE(world.load("courtyard")) << console.log();
    ASSERT_TRUE(server.start_level("courtyard")) << console.log();
    // At most 40 frames of 0.1, about 4 seconds of game time. The loop ends early if the level
    // stops running, which the state check below then reports.
    for (int frame = 0; frame < 40 && server.level_state() == LevelState::running; ++frame)
        server.run_frame(0.1f);
    // The closing newline is part of each match, so "visit 1\n" is not satisfied by "visit 10".
    const char *expected[] = {
        "devhost: maps/courtyard.ent: 12 entities\n",
        "courtyard: map courtyard, 13 of 1024 entities, time 1\n",
        "courtyard: difficulty 2.000000 (2), greeting welcome\n",
        "courtyard: hero (entity[1]: classname=\"player\", targetname=\"hero\") named Ada, health 100\n",
        "courtyard: light at (200,0,96), brightness 200\n",
        "courtyard: light at (-200,0,96), brightness 80\n",
        "courtyard: near the hero: monster_dog\n",
        "courtyard: looking at (entity[2]: classname=\"func_door\", targetname=\"gate\"), 300 units away at (300,0,64)\n",
        "courtyard: its face is metal_gate\n",
        "courtyard: standing hull lands at (0,0,36), normal (0,0,1)\n",
        "courtyard: the pool is water\n",
        "courtyard: hand at (8,0,56), facing (0,0,0)\n",
        "courtyard: crate on floor: false\n",
        "courtyard: visit 1\n",
        "devhost: fire gate #2 (func_door) by #1, code 1, value 1\n",
        "courtyard: the gate moved to (300,-64,112) for (entity[1]: classname=\"player\", targetname=\"player_one\")\n",
        "[message to #1] The gate is open\n",
        "[center] Gate open\n",
        "courtyard: opening the gate: 1 fired\n",
        "courtyard: crate dropped: true, now at (150,120,0)\n",
        "courtyard: crate in world: false\n",
        "courtyard: alarm! brightness 255\n",
        "courtyard: crate back: true\n",
    };
    // EXPECT rather than ASSERT, so one run names every missing line.
    for (const char *line : expected)
        EXPECT_TRUE(has(line)) << "missing: " << line << "\nconsole:\n" << console.log();
    EXPECT_FALSE(has("VM ERROR")) << console.log();
    EXPECT_EQ(server.level_state(), LevelState::running);
    // Compares addresses: the server must be using this fixture's own world object.
    EXPECT_EQ(server.world(), &world.world());
}

} // namespace
