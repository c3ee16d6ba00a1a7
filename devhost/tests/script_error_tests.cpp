// script_error_tests.cpp - script errors while a mod maker works: what the
// dev host adds to a failing "execute", and --keep-running's level that goes
// on after a fatal error.
#include "console.h"
#include "game_folder.h"
#include "server/server_host.h"
#include "server/server_world.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScriptError : public ::testing::Test {
protected:
    void SetUp() override {
        console.set_echo(false);
        fs::create_directories(temp.path() / "scripts");
        std::ofstream(temp.path() / "scripts" / "level.lua", std::ios::binary)
            << "function Fine() ConPrint('fine\\n') end\n"
               "local function inner()\n"
               "  local door = nil\n"
               "  return door.health\n"
               "end\n"
               "function Broken() inner() end\n";
        ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
        ASSERT_TRUE(server.start_level("level")) << console.log();
    }

    os_test::TempFolder temp;
    devhost::Console console;
    devhost::GameFolder game{temp.path()};
    devhost::ServerHost server{console, game};
    devhost::ServerWorld world{server};
};

// The plug-in prints the same two messages for a syntax error and for an
// error the code raised; the host's line after them says which it was.
TEST_F(ScriptError, AFailingExecuteSaysWhetherItCompiled) {
    server.set_keep_running(true);
    struct Case {
        const char *line;
        const char *host_says; // null: nothing
    } cases[] = {
        {"execute 0 \"x = = 1\"", "devhost: execute: the code did not compile; the error above says where\n"},
        {"execute 0 \"error('boom')\"", "devhost: execute: the code compiled; the error above came while it ran\n"},
        {"execute 0 \"local t = nil; t.x = 1\"", "devhost: execute: the code compiled; the error above came while it ran\n"},
        {"execute 0 \"Fine()\"", nullptr},
    };
    for (const Case &c : cases) {
        console.clear_log();
        console.execute(c.line);
        const std::string &log = console.log();
        if (!c.host_says) {
            EXPECT_EQ(log.find("devhost: execute:"), std::string::npos) << c.line << "\n" << log;
            continue;
        }
        // The plug-in's texts come first and are kept as they are.
        size_t plugin = log.find("*** VM ERROR: failed to load code for execution (\"");
        size_t host = log.find(c.host_says);
        ASSERT_NE(plugin, std::string::npos) << c.line << "\n" << log;
        ASSERT_NE(host, std::string::npos) << c.line << "\n" << log;
        EXPECT_LT(plugin, host) << log;
    }
}

TEST_F(ScriptError, KeepRunningKeepsTheLevelAfterAFatalError) {
    for (bool keep : {false, true}) {
        if (server.level_state() != devhost::LevelState::running) {
            ASSERT_TRUE(server.start_level("level")) << console.log();
        }
        server.set_keep_running(keep);
        console.clear_log();
        console.execute("call Broken");
        server.run_frame(0.1f);
        const std::string &log = console.log();
        // Logged as ever: the file and line of the fault, and the calls behind it.
        EXPECT_NE(log.find("level:4: attempt to index local 'door' (a nil value)"), std::string::npos) << log;
        EXPECT_NE(log.find("stack traceback:"), std::string::npos) << log;
        EXPECT_NE(log.find("level:4: in function 'inner'\n\tlevel:6:"), std::string::npos) << log;
        if (!keep) {
            EXPECT_EQ(server.level_state(), devhost::LevelState::failed) << log;
            continue;
        }
        EXPECT_NE(log.find("devhost: the level goes on after the script error (--keep-running)\n"), std::string::npos)
            << log;
        EXPECT_EQ(server.level_state(), devhost::LevelState::running) << log;
        console.execute("call Fine");
        EXPECT_NE(console.log().find("fine\n"), std::string::npos) << console.log();
        // The operator's own disconnect still ends it.
        console.execute("disconnect");
        EXPECT_EQ(server.level_state(), devhost::LevelState::ended) << console.log();
    }
}

} // namespace
