// console_help_tests.cpp - "help [command]" and "cvarlist [prefix]": what a
// mod maker reads at the console about the commands and variables there are.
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

// The host's whole set of commands, the scripting plug-in's variables among
// the variables.
class ConsoleHelp : public ::testing::Test {
protected:
    void SetUp() override {
        console.set_echo(false);
        ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    }

    std::string run(const std::string &line) {
        console.clear_log();
        console.execute(line);
        return console.log();
    }

    os_test::TempFolder temp;
    devhost::Console console;
    devhost::GameFolder game{temp.path()};
    devhost::ServerHost server{console, game};
    devhost::ServerWorld world{server};
};

TEST_F(ConsoleHelp, AnswersEachQuestion) {
    console.add_command("plugin_thing", [](const auto &) {}); // a plug-in's, without a text
    struct Case {
        const char *line;
        const char *shown;
    } cases[] = {
        {"help", "  map <script name>: loads a level (its entities, then its script)\n"},
        {"help", "  fire <target>: fires the target in the server's world"},
        {"help", "  cvarlist [prefix]: lists the console variables and their values\n"},
        {"help", "  plugin_thing\n"},
        {"help call", "call <function>: calls a global function of the level's script\n"},
        {"help execute", "execute <entity index> <code>: runs a piece of script code\n"
                         "With an index above 0, `this` is that entity while it runs."},
        {"help wait", "wait [frames]: holds the lines after it"},
        {"help plugin_thing", "plugin_thing: a plug-in's command; it came without a help text\n"},
        {"help ms_traceback", "\"ms_traceback\" is \"1\": a console variable"},
        {"help nosuch", "help: no command or variable \"nosuch\" (\"help\" lists the commands)\n"},
        {"cvarlist", "  ms_script_budget_ms \"5000\"\n  ms_script_memory_mb \"256\"\n"},
        {"cvarlist MS_SCRIPT", "  ms_script_budget_ms \"5000\"\n  ms_script_memory_mb \"256\"\n"},
        {"cvarlist ms_script", " of "},
        {"cvarlist zz_none", "0 of "},
    };
    for (const Case &c : cases) {
        std::string shown = run(c.line);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << c.line << "\n" << shown;
        EXPECT_EQ(shown.find("Unknown command"), std::string::npos) << c.line;
    }
    // The list holds every command once, sorted, and only the first line of
    // each text.
    std::string list = run("help");
    EXPECT_LT(list.find("  call "), list.find("  map "));
    EXPECT_EQ(list.find("With an index above 0"), std::string::npos) << list;
    for (const std::string &name : console.command_names())
        EXPECT_NE(list.find("\n  " + name), std::string::npos) << name;
    // A prefix lists those variables only, and counts them against all.
    std::string some = run("cvarlist ms_script");
    EXPECT_EQ(some.find("ms_traceback"), std::string::npos) << some;
    EXPECT_NE(some.find("2 of "), std::string::npos) << some;
}

// Every command of the host itself comes with a text: a new one without
// would show as a plug-in's.
TEST_F(ConsoleHelp, EveryHostCommandHasAText) {
    for (const std::string &name : console.command_names())
        EXPECT_FALSE(console.command_help(name).empty()) << name;
}

} // namespace
