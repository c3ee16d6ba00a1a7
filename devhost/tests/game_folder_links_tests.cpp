// game_folder_links_tests.cpp - a game folder whose modification ships links
// and escaping names: every file the dev host and its plug-ins open must lie
// inside the folder once links are followed, and a link that stays inside
// keeps working.
#include "client/client_host.h"
#include "console.h"
#include "game_folder.h"
#include "server/server_host.h"
#include "server/server_world.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using os_test::read_text;
using os_test::write_text;

// <temp>/game is the game folder; <temp>/outside holds what links point at,
// and <temp> itself what "../" would reach.
class GameFolderLinks : public ::testing::Test {
protected:
    // The tree is built before any host reads from it. Plain files come first, because
    // create_symlink makes no parent folders: scripts/ has to exist before links are put into it,
    // and maps/ is created just for its link. All links but one lead out to `outside`;
    // scripts/inside.lua is the exception and must keep working.
    GameFolderLinks() {
        console.set_echo(false);
        // Refusals of the game folder reach the console log by this callback only as far as the
        // tests set it up, and logged() searches that log.
        game.on_refusal([this](const std::string &message) { console.print(message); });
        write_text(root / "scripts/lib/real.lua", "inside_value = 7\n");
        write_text(outside / "os-release", "leaked = 1\n");
        // The text is a marker: finding "outside cfg ran" in the log would mean the file behind
        // the link was executed.
        write_text(outside / "evil.cfg", "echo outside cfg ran\n");
        write_text(outside / "evil.lua", "function Shown() end\n");
        write_text(outside / "evil.ent", "{\n\"classname\" \"info_target\"\n}\n");
        write_text(temp / "up.lua", "leaked = 1\n");
        write_text(temp / "up.cfg", "echo climbed out\n");
        fs::create_symlink(outside / "os-release", root / "scripts/linked.lua");
        // A relative target is resolved from the folder holding the link, so this one means
        // scripts/lib/real.lua and stays inside the game folder.
        fs::create_symlink("lib/real.lua", root / "scripts/inside.lua");
        fs::create_symlink(outside / "evil.cfg", root / "evil.cfg");
        fs::create_symlink(outside / "evil.lua", root / "scripts/outmap.lua");
        fs::create_directories(root / "maps");
        fs::create_symlink(outside / "evil.ent", root / "maps/level.ent");
        fs::create_directories(outside / "saves");
        // Here the folder itself is the link, so a plain name such as save/s1.sav would already
        // end up outside.
        fs::create_symlink(outside / "saves", root / "save");
    }

    // Searches everything logged since the last clear_log(), so a test clears the log first when
    // an earlier step could have printed the same text.
    bool logged(const std::string &text) const { return console.log().find(text) != std::string::npos; }

    // Writes `script` as scripts/level.lua and starts it. A plug-in that fails to load ends the
    // chain, so false can mean either step failed; the log tells which.
    bool start(const std::string &script) {
        write_text(root / "scripts/level.lua", script);
        return server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so") && server.start_level("level");
    }

    // Members are built in this order and destroyed in reverse. The two paths are derived from
    // `temp`, the server refers to the console and the game folder, and the temporary folder has
    // to outlast them all.
    os_test::TempFolder temp;
    fs::path root = temp / "game";
    fs::path outside = temp / "outside";
    devhost::Console console;
    devhost::GameFolder game{root};
    devhost::ServerHost server{console, game};
};

TEST_F(GameFolderLinks, AnIncludeThroughALinkOutIsRefusedAndOneInsideWorks) {
    // The good include stands first, so it has been looked at by the time the bad one makes the
    // whole script fail; the last check below depends on that order.
    EXPECT_FALSE(start("#include \"inside.lua\"\n"
                       "#include \"linked.lua\"\n"
                       "function Probe() end\n"));
    EXPECT_TRUE(logged("devhost: refused scripts/linked.lua: it leads outside the game folder\n")) << console.log();
    EXPECT_TRUE(logged("cannot preprocess script \"level\"")) << console.log();
    EXPECT_FALSE(logged("refused scripts/inside.lua")) << console.log();
}

TEST_F(GameFolderLinks, AnIncludeThroughALinkInsideIsRead) {
    // The script tests the include itself: real.lua sets inside_value to 7, and any other value,
    // nil included, raises an error.
    ASSERT_TRUE(start("#include \"inside.lua\"\n"
                      "if inside_value ~= 7 then error('not included', 0) end\n")) << console.log();
    EXPECT_FALSE(logged("VM ERROR")) << console.log();
}

TEST_F(GameFolderLinks, ALevelScriptLevelFileOrCfgBehindALinkOutIsNotRead) {
    devhost::ServerWorld world(server);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    // Two lines are expected for each command: the game folder's refusal, then the command's own
    // answer, which treats the refused file like one that isn't there.
    struct Case {
        const char *line;
        const char *refusal;
        const char *answer;
    } cases[] = {
        {"map outmap", "devhost: refused scripts/outmap.lua: it leads outside the game folder\n",
         "devhost: no script for map outmap\n"},
        {"map level", "devhost: refused maps/level.ent: it leads outside the game folder\n",
         "devhost: no level file maps/level.ent; the world is empty\n"},
        {"exec evil.cfg", "devhost: refused evil.cfg: it leads outside the game folder\n",
         "exec: cannot read evil.cfg\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        console.clear_log();
        console.execute(c.line);
        // Lines that a cfg file had put in the queue would run here, so the check for its echo
        // below looks at a finished queue.
        console.run_queue();
        EXPECT_TRUE(logged(c.refusal)) << console.log();
        EXPECT_TRUE(logged(c.answer)) << console.log();
        EXPECT_FALSE(logged("outside cfg ran")) << console.log();
    }
}

TEST_F(GameFolderLinks, ASaveFolderLinkedOutIsNeitherWrittenNorRead) {
    devhost::ServerWorld world(server);
    ASSERT_TRUE(start("function Probe() end\n")) << console.log();
    // Planted only after the level has started, as a file with the very name the save command is
    // about to use. Unchanged text afterwards shows that nothing was written through the link.
    write_text(outside / "saves/s1.sav", "planted");
    console.clear_log();
    console.execute("save s1");
    EXPECT_TRUE(logged("devhost: refused save: it leads outside the game folder\n")) << console.log();
    EXPECT_TRUE(logged("save: cannot write ")) << console.log();
    EXPECT_EQ(read_text(outside / "saves/s1.sav"), "planted");
    // A leftover under the .partial name would be a write outside too, even with s1.sav itself
    // untouched.
    EXPECT_FALSE(fs::exists(outside / "saves/s1.sav.partial"));
    console.clear_log();
    console.execute("load s1");
    // The planted s1.sav does exist behind the link, so this answer shows that load doesn't see
    // it, not that the file is missing.
    EXPECT_TRUE(logged("load: s1: no saved game ")) << console.log();

    // The same folder made a link that stays inside works.
    fs::remove(root / "save");
    fs::create_directories(root / "saves_real");
    // Removing the old link left outside/saves alone. The new target is relative to the game
    // folder, where the link lies.
    fs::create_symlink("saves_real", root / "save");
    console.clear_log();
    console.execute("save s1");
    EXPECT_TRUE(logged("save: saved s1")) << console.log();
    // Looked up under the real folder's name, which proves the save went through the link.
    EXPECT_TRUE(fs::exists(root / "saves_real/s1.sav"));
}

// Already refused before links were looked at; kept so, one case a way out.
TEST_F(GameFolderLinks, CommandsAndIncludesRefuseClimbingAbsoluteAndBackslashNames) {
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    // Without an extension, so that ".cfg" and ".lua" can be added below to name up.cfg and
    // up.lua, which both exist: a refusal there can't be put down to a missing file.
    const std::string absolute = (temp / "up").string();
    // The answers differ by command: exec and map report a file they can't find or read, while
    // save and load turn down the name itself.
    struct Case {
        std::string line;
        std::string answer;
    } cases[] = {
        {"exec ../up.cfg", "exec: cannot read ../up.cfg\n"},
        {"exec " + absolute + ".cfg", "exec: cannot read " + absolute + ".cfg\n"},
        {"exec ..\\up.cfg", "exec: cannot read ..\\up.cfg\n"},
        {"map ../up", "devhost: no script for map ../up\n"},
        {"map " + absolute, "devhost: no script for map " + absolute + "\n"},
        {"map ..\\up", "devhost: no script for map ..\\up\n"},
        {"save ../s1", "save: \"../s1\" is not a save name"},
        {"save " + absolute, "save: \"" + absolute + "\" is not a save name"},
        {"save ..\\s1", "save: \"..\\s1\" is not a save name"},
        {"load ../s1", "load: \"../s1\" is not a save name"},
        {"load " + absolute, "load: \"" + absolute + "\" is not a save name"},
        {"load ..\\s1", "load: \"..\\s1\" is not a save name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        console.clear_log();
        console.execute(c.line);
        console.run_queue();
        EXPECT_TRUE(logged(c.answer)) << console.log();
        EXPECT_FALSE(logged("climbed out")) << console.log();
    }
    // From scripts/, "../../up.lua" climbs past the game folder to <temp>/up.lua, and the absolute
    // name is the same file. The other two spell a way out with backslashes and with a drive
    // letter.
    const std::string includes[] = {"../../up.lua", absolute + ".lua", "..\\..\\up.lua", "C:\\up.lua"};
    for (const std::string &name : includes) {
        SCOPED_TRACE(name);
        console.clear_log();
        // up.lua sets `leaked`, so an include that got through would raise the error, and the word
        // would show in the log. Unset, the name is nil and the test in the script is false.
        write_text(root / "scripts/level.lua", "#include \"" + name + "\"\nif leaked then error('leaked', 0) end\n");
        // The result is left unused; the log lines below decide whether the start failed for the
        // right reason.
        server.start_level("level");
        EXPECT_TRUE(logged("script file \"" + name + "\" refused")) << console.log();
        EXPECT_TRUE(logged("cannot preprocess script \"level\"")) << console.log();
        EXPECT_FALSE(logged("leaked")) << console.log();
    }
}

TEST_F(GameFolderLinks, UiFilesAndScreenshotsStayInTheirFolders) {
    write_text(outside / "shot.png", "planted");
    fs::create_directories(root / "shots");
    // In this case the folder is real and only the picture's file name is a link, so checking the
    // folder alone wouldn't be enough.
    fs::create_symlink(outside / "shot.png", root / "shots/hud.png");
    fs::create_symlink(outside / "os-release", root / "gfx_linked.txt");
    devhost::ClientHost client(console, game, devhost::ClientOptions{320, 240, "maps/demo.bsp", root / "shots"});
    ASSERT_TRUE(client.load_plugin(NW_PLUGIN_DIR "/hudkit.so")) << console.log();
    hudkit_host_table table{};
    // Calls go through the filled table, the same way the UI plug-in reaches the host.
    devhost::fill_client_table(table);
    int32_t length = -1;
    EXPECT_EQ(table.load_file("gfx_linked.txt", HUDKIT_FILE_USAGE, &length), nullptr);
    EXPECT_TRUE(logged("devhost: refused gfx_linked.txt: it leads outside the game folder\n")) << console.log();

    console.clear_log();
    console.execute("screenshot hud");
    EXPECT_TRUE(logged("hud.png leads outside ")) << console.log();
    EXPECT_EQ(read_text(outside / "shot.png"), "planted");
    console.execute("screenshot ..\\escape");
    EXPECT_TRUE(logged("usage: screenshot")) << console.log();
    // A plain name still writes its picture, so the refusals above aren't simply a screenshot
    // command that fails every time.
    console.execute("screenshot fine");
    EXPECT_TRUE(fs::exists(root / "shots/fine.png"));
}

} // namespace
