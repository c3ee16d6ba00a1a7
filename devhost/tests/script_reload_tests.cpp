// script_reload_tests.cpp - "reload" and the watch: game flags kept, a
// script that does not compile leaves the old one running, includes tracked.
#include "console.h"
#include "game_folder.h"
#include "server/script_reload.h"
#include "server/server_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The game folder and server are made inside the tests, not here, because the scripts have to be
// written first and one test needs new hosts on each pass. The console is shared by them and
// outlives them.
class ScriptReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("devhost_reload_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run of the same test may have left; the folder name comes
        // from the test name and is the same on every run.
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        console.set_echo(false);
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes a script file and moves its time on, so the watch sees a change
    // even within the file system's time resolution.
    void write_script(const std::string &name, const std::string &text) {
        fs::path path = root / "scripts" / name;
        std::ofstream(path, std::ios::binary) << text;
        // Each write is dated one second further ahead than the last: the first now + 1 s, the
        // second now + 2 s.
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(++generation));
    }

    fs::path root;
    devhost::Console console;
    // Counts the writes of one test across its files and is not reset between passes, so a file
    // written again gets a later time than before.
    int generation = 0;
};

TEST_F(ScriptReloadTest, ReloadKeepsFlagsAndABrokenScriptKeepsTheOldOne) {
    write_script("level.lua", "flags.SetBool('opened', true)\nfunction Who() ConPrint('first') end\n");
    devhost::GameFolder game(root);
    devhost::ServerHost server(console, game);
    devhost::ScriptReload reload(server);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    ASSERT_TRUE(server.start_level("level"));

    // This version reads the flag but does not set it, so "true" can come only from the value the
    // first script left behind.
    write_script("level.lua", "function Who() ConPrint('second ' .. tostring(flags.GetBool('opened'))) end\n");
    console.execute("reload");
    console.clear_log();
    console.execute("call Who");
    EXPECT_EQ(console.log(), "second true\n");

    write_script("level.lua", "function Who() ConPrint('third') end\n#include \"part.lua\"\n");
    write_script("part.lua", "x = = 1\n");
    console.clear_log();
    console.execute("reload");
    EXPECT_EQ(console.log(), "reload: level: part.lua:1: unexpected symbol near '=' (included from level:2); "
                             "the old script keeps running\n");
    console.clear_log();
    console.execute("call Who");
    EXPECT_EQ(console.log(), "second true\n");
    EXPECT_EQ(server.level_state(), devhost::LevelState::running);
}

TEST_F(ScriptReloadTest, WatchReloadsWhenAnIncludedFileChanges) {
    write_script("level.lua", "#include \"part.lua\"\n");
    write_script("part.lua", "function Who() ConPrint('old') end\n");
    devhost::GameFolder game(root);
    devhost::ServerHost server(console, game);
    devhost::ScriptReload reload(server);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    ASSERT_TRUE(server.start_level("level"));
    reload.watch(); // takes the times
    // A second look with no write in between must not reload.
    reload.watch();
    console.clear_log();
    console.execute("call Who");
    EXPECT_EQ(console.log(), "old\n") << "nothing changed, nothing reloaded";

    // level.lua is left alone, so a watch that followed just the level script would miss this
    // change.
    write_script("part.lua", "function Who() ConPrint('new') end\n");
    reload.watch();
    console.clear_log();
    console.execute("call Who");
    EXPECT_EQ(console.log(), "new\n");
}

// Deleting the level script or an include and restoring it: the watch keeps
// looking at the missing file and reloads once it is back.
TEST_F(ScriptReloadTest, WatchSeesADeletedFileComeBack) {
    // The two passes delete the script itself and its include. Each builds its own hosts, which
    // are destroyed at the end of the pass.
    for (const char *deleted : {"level.lua", "part.lua"}) {
        SCOPED_TRACE(deleted);
        write_script("level.lua", "#include \"part.lua\"\n");
        write_script("part.lua", "function Who() ConPrint('old') end\n");
        devhost::GameFolder game(root);
        devhost::ServerHost server(console, game);
        devhost::ScriptReload reload(server);
        ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
        ASSERT_TRUE(server.start_level("level"));
        reload.watch(); // takes the times

        std::string text = deleted == std::string("level.lua") ? "#include \"part.lua\"\n" : "function Who() ConPrint('new') end\n";
        fs::remove(root / "scripts" / deleted);
        console.clear_log();
        // The missing file counts as a change: the reload is tried, fails and leaves the old
        // script in place.
        reload.watch();
        EXPECT_NE(console.log().find("the old script keeps running"), std::string::npos) << console.log();
        // Further looks while the file is still missing must not make the watch forget it.
        reload.watch();
        reload.watch();
        // The level script comes back with the same text as before, so the include is changed as
        // well; otherwise Who would print "old" with or without a reload.
        if (deleted == std::string("level.lua"))
            write_script("part.lua", "function Who() ConPrint('new') end\n");
        write_script(deleted, text);
        reload.watch();
        console.clear_log();
        console.execute("call Who");
        EXPECT_EQ(console.log(), "new\n");
    }
}

} // namespace
