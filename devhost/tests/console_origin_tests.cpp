// console_origin_tests.cpp - whose lines may set the ms_ variables, and the
// bounds of the console's queue and of nested execs against a hostile cfg.
//
// The operator's lines (typed, start options, the cfg files those exec) set
// every variable; a line of the modification (what a plug-in or a level
// terminal sends, a cfg file such a line execs, what lines of either make
// others send) cannot set the ms_ ones, which hold the script VM's limits and
// the debugger's token and port.
#include "console.h"
#include "game_folder.h"
#include "server/server_host.h"
#include "server/server_world.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using devhost::Console;
using devhost::LineOrigin;

constexpr const char *refused_text = "not set: the ms_ settings are the operator's";

class ConsoleOrigin : public ::testing::Test {
protected:
    void SetUp() override { console.set_echo(false); }

    void write(const std::string &name, const std::string &text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << text;
    }

    // Runs passes until the queue is empty; false when it never empties
    // within `passes`.
    bool drain(int passes) {
        for (int i = 0; i < passes && !console.queue_empty(); ++i)
            console.run_queue();
        return console.queue_empty();
    }

    os_test::TempFolder temp; // a new folder for every run, removed after it
    fs::path root = temp.path();
    Console console;
    devhost::GameFolder game{root};
};

// How a case's line reaches the console.
enum class Road {
    typed,                  // the operator's line, run at once
    start_option,           // --exec
    operator_cfg,           // in a file the operator's line execs
    plugin,                 // queued by a plug-in (a script's server_command)
    terminal,               // a level terminal's command, or what the UI library sends
    modification_cfg,       // in a file a modification's line execs
    nested_cfg,             // in a file exec'd by a file a modification's line execs
    sent_by_operator_line,  // sent by the plug-in while an operator's line runs
    after_wait,             // a modification's line held by a wait
};

TEST_F(ConsoleOrigin, OnlyTheOperatorsLinesSetTheMsVariables) {
    devhost::ServerHost server(console, game); // exec, and the budgets at their defaults
    console.cvar_set("ms_debug_token", "operator");
    console.cvar_set("ms_debug_port", "0");
    console.cvar_set("sv_gravity", "800");
    console.add_command("send", [this](const auto &words) {
        console.insert_next(words.size() > 1 ? words[1] : "", LineOrigin::modification);
    });
    struct Case {
        Road road;
        const char *line;
        const char *variable;
        const char *before;
        bool sets;
    } cases[] = {
        {Road::typed, "ms_script_budget_ms 7", "ms_script_budget_ms", "5000", true},
        {Road::start_option, "ms_script_memory_mb 7", "ms_script_memory_mb", "256", true},
        {Road::operator_cfg, "ms_debug_port 4711", "ms_debug_port", "0", true},
        {Road::plugin, "ms_script_budget_ms 0", "ms_script_budget_ms", "5000", false},
        {Road::plugin, "ms_script_memory_mb 0", "ms_script_memory_mb", "256", false},
        {Road::terminal, "ms_script_budget_ms 0", "ms_script_budget_ms", "5000", false},
        {Road::terminal, "ms_debug_token mine", "ms_debug_token", "operator", false},
        {Road::modification_cfg, "ms_debug_port 4711", "ms_debug_port", "0", false},
        {Road::nested_cfg, "ms_script_memory_mb 0", "ms_script_memory_mb", "256", false},
        {Road::sent_by_operator_line, "ms_debug_token mine", "ms_debug_token", "operator", false},
        {Road::after_wait, "ms_script_budget_ms 0", "ms_script_budget_ms", "5000", false},
        {Road::plugin, "MS_Script_Budget_MS 0", "ms_script_budget_ms", "5000", false},
        // The rule is about the operator's settings only.
        {Road::plugin, "sv_gravity 100", "sv_gravity", "800", true},
        {Road::nested_cfg, "sv_gravity 100", "sv_gravity", "800", true},
    };
    for (const Case &c : cases) {
        const std::string label = std::to_string(static_cast<int>(c.road)) + ": " + c.line;
        console.cvar_set(c.variable, c.before);
        console.clear_log();
        write("case.cfg", std::string(c.line) + "\n");
        write("outer.cfg", "exec case.cfg\n");
        switch (c.road) {
        case Road::typed: console.execute(c.line); break;
        case Road::start_option: console.queue(c.line, LineOrigin::operator_input); break;
        case Road::operator_cfg: console.queue("exec case.cfg"); break;
        case Road::plugin: console.queue(c.line, LineOrigin::modification); break;
        case Road::terminal: console.insert_next(c.line, LineOrigin::modification); break;
        case Road::modification_cfg: console.queue("exec case.cfg", LineOrigin::modification); break;
        case Road::nested_cfg: console.queue("exec outer.cfg", LineOrigin::modification); break;
        case Road::sent_by_operator_line: console.queue(std::string("send \"") + c.line + "\""); break;
        case Road::after_wait: console.queue(std::string("wait; ") + c.line, LineOrigin::modification); break;
        }
        ASSERT_TRUE(drain(4)) << label;
        const std::string now = console.cvar_string(c.variable);
        if (c.sets) {
            EXPECT_NE(now, c.before) << label;
            EXPECT_EQ(console.log().find(refused_text), std::string::npos) << label << "\n" << console.log();
        } else {
            EXPECT_EQ(now, c.before) << label;
            EXPECT_NE(console.log().find(refused_text), std::string::npos) << label << "\n" << console.log();
        }
    }
    // Reading is not setting: a modification's line may print a value.
    console.clear_log();
    console.queue("ms_script_budget_ms", LineOrigin::modification);
    console.run_queue();
    EXPECT_EQ(console.log(), "\"ms_script_budget_ms\" is \"5000\"\n");
}

// Through the real plug-in: a script and a level terminal fired by the
// script try to switch the budgets off; the operator's 30 ms still stop a
// loop that never ends.
TEST_F(ConsoleOrigin, AScriptAndItsLevelCannotSwitchTheirLimitsOff) {
    write("maps/level.ent", "{\nclassname player\n}\n{\nclassname point_clientcommand\ntargetname terminal\n"
                            "command \"ms_script_budget_ms 0; ms_script_memory_mb 0; ms_debug_token mine\"\n}\n");
    write("scripts/level.lua", "FireTargets('terminal', FindEntityByClassname(nil, 'player'), 0)\n"
                               "ConPrint(select(2, pcall(cvar, 'ms_script_budget_ms', 0)))\n"
                               "ConPrint(select(2, pcall(function() cvar('ms_script_memory_mb').value = 0 end)))\n"
                               "function spin() while true do end end\n");
    write("scripts/bold.lua", "cvar('ms_script_budget_ms', 0)\n");
    devhost::ServerHost server(console, game);
    devhost::ServerWorld world(server);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    console.execute("ms_script_budget_ms 30");
    console.cvar_set("ms_debug_token", "operator");
    ASSERT_TRUE(server.start_level("level")) << console.log();
    server.run_frame(0.1f); // the terminal's line runs
    EXPECT_EQ(console.cvar_string("ms_script_budget_ms"), "30");
    EXPECT_EQ(console.cvar_string("ms_script_memory_mb"), "256");
    EXPECT_EQ(console.cvar_string("ms_debug_token"), "operator");
    const std::string &log = console.log();
    EXPECT_NE(log.find("devhost: ms_script_budget_ms not set"), std::string::npos) << log;
    EXPECT_NE(log.find("devhost: ms_script_memory_mb not set"), std::string::npos) << log;
    EXPECT_NE(log.find("devhost: ms_debug_token not set"), std::string::npos) << log;
    EXPECT_NE(log.find("scripts cannot set or create them"), std::string::npos) << log;
    console.clear_log();
    console.execute("call spin"); // stopped by the operator's budget, which ends the level
    EXPECT_NE(console.log().find("*** VM ERROR: "), std::string::npos) << console.log();
    server.run_frame(0.1f);
    EXPECT_EQ(server.level_state(), devhost::LevelState::failed);
    // A main body that does not catch the refusal fails, and its level ends.
    console.clear_log();
    server.start_level("bold");
    server.run_frame(0.1f);
    EXPECT_EQ(server.level_state(), devhost::LevelState::failed);
    EXPECT_NE(console.log().find("cvar \"ms_script_budget_ms\": the ms_ settings belong to the server operator"),
              std::string::npos)
        << console.log();
    EXPECT_EQ(console.cvar_string("ms_script_budget_ms"), "30");
}

// A cfg that execs itself many times over (the bomb), or once (a loop),
// ends with a message; the queue never passes its bounds, whatever the
// line came from; an honest cfg, large or nested, loses nothing.
TEST_F(ConsoleOrigin, NestedExecsAndTheQueueAreBounded) {
    devhost::ServerHost server(console, game);
    size_t ticks = 0;
    console.add_command("tick", [&ticks](const auto &) { ++ticks; });
    // A level terminal that fires itself: every run sends the next.
    console.add_command("again", [this, &ticks](const auto &) {
        ++ticks;
        console.insert_next("again", LineOrigin::modification);
    });
    std::string bomb;
    for (int i = 0; i < 1000; ++i)
        bomb += "exec bomb.cfg\n";
    write("bomb.cfg", bomb);
    write("loop.cfg", "tick\nexec loop.cfg\n");
    for (int i = 1; i <= Console::max_exec_depth; ++i)
        write("chain" + std::to_string(i) + ".cfg",
              "tick\n" + (i < Console::max_exec_depth ? "exec chain" + std::to_string(i + 1) + ".cfg\n" : ""));
    std::string big_honest, too_many;
    for (int i = 0; i < 20000; ++i)
        big_honest += "tick\n";
    for (size_t i = 0; i < Console::max_queued_lines + 10; ++i)
        too_many += "tick\n";
    write("honest.cfg", big_honest);
    write("many.cfg", too_many);
    write("wide.cfg", "tick " + std::string(Console::max_queued_bytes, 'x') + "\n");

    struct Case {
        const char *line;
        LineOrigin origin;
        size_t ticks;
        const char *message; // nullptr: none may say "not run"
    } cases[] = {
        {"exec bomb.cfg", LineOrigin::operator_input, 0, "exec: bomb.cfg not run: the lines behind one line brought in 65000 lines already (at most 65536)"},
        {"exec bomb.cfg", LineOrigin::modification, 0, "exec: bomb.cfg not run: execs nested 17 deep (at most 16)"},
        {"exec loop.cfg", LineOrigin::modification, Console::max_exec_depth, "execs nested 17 deep (at most 16)"},
        {"exec chain1.cfg", LineOrigin::modification, Console::max_exec_depth, nullptr},
        {"again", LineOrigin::modification, Console::max_descendant_lines + 1,
         "devhost: lines refused: the lines behind one line brought in 65536 lines already (at most 65536)"},
        {"exec honest.cfg; exec honest.cfg", LineOrigin::operator_input, 40000, nullptr},
        {"exec many.cfg", LineOrigin::operator_input, 0, "exec: many.cfg not run: its 65546 lines"},
        {"exec wide.cfg", LineOrigin::modification, 0, "exec: wide.cfg not run: its 1 lines (4194309 bytes)"},
    };
    for (const Case &c : cases) {
        ticks = 0;
        console.clear_log();
        console.queue(c.line, c.origin);
        // Ample passes for 2^18 lines at 10,000 a pass; the bounds, not the
        // pass count, are what is checked.
        for (int pass = 0; pass < 1000 && !console.queue_empty(); ++pass) {
            console.run_queue();
            ASSERT_LE(console.queued_lines(), Console::max_queued_lines) << c.line;
            ASSERT_LE(console.queued_bytes(), Console::max_queued_bytes) << c.line;
        }
        EXPECT_TRUE(console.queue_empty()) << c.line;
        EXPECT_EQ(ticks, c.ticks) << c.line;
        if (c.message)
            EXPECT_NE(console.log().find(c.message), std::string::npos) << c.line << "\n" << console.log().substr(0, 2000);
        else
            EXPECT_EQ(console.log().find("not run"), std::string::npos) << c.line << "\n" << console.log().substr(0, 2000);
    }
}

// Lines a plug-in queues past the bound are refused, with one message a
// pass; the ones already queued all run.
TEST_F(ConsoleOrigin, AFloodOfQueuedLinesIsRefusedPastTheBound) {
    size_t ticks = 0;
    console.add_command("tick", [&ticks](const auto &) { ++ticks; });
    size_t taken = 0;
    for (size_t i = 0; i < Console::max_queued_lines + 100; ++i)
        taken += console.queue("tick", LineOrigin::modification) ? 1 : 0;
    EXPECT_EQ(taken, Console::max_queued_lines);
    EXPECT_EQ(console.log(), "devhost: the console queue is full (65536 lines, 262144 bytes; at most 65536 lines or "
                             "4194304 bytes); lines refused\n");
    ASSERT_TRUE(drain(100));
    EXPECT_EQ(ticks, Console::max_queued_lines);
}

// A level terminal reaches exec as a cfg line does: fired by the script,
// its "exec bomb.cfg" ends with the message and the level goes on; so does
// a terminal whose line fires itself.
TEST_F(ConsoleOrigin, ATerminalsExecIsBoundedToo) {
    std::string bomb;
    for (int i = 0; i < 1000; ++i)
        bomb += "exec bomb.cfg\n";
    write("bomb.cfg", bomb);
    write("maps/level.ent", "{\nclassname player\n}\n"
                            "{\nclassname point_clientcommand\ntargetname terminal\ncommand \"exec bomb.cfg\"\n}\n"
                            "{\nclassname point_clientcommand\ntargetname loop\ncommand \"fire loop\"\n}\n");
    write("scripts/level.lua", "player = FindEntityByClassname(nil, 'player')\n"
                               "FireTargets('terminal', player, 0)\n"
                               "function Loop() FireTargets('loop', player, 0) end\n");
    devhost::ServerHost server(console, game);
    devhost::ServerWorld world(server);
    ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
    ASSERT_TRUE(server.start_level("level")) << console.log();
    for (int frame = 0; frame < 1000 && !console.queue_empty(); ++frame) {
        server.run_frame(0.1f);
        ASSERT_LE(console.queued_lines(), Console::max_queued_lines);
    }
    EXPECT_TRUE(console.queue_empty());
    EXPECT_NE(console.log().find("exec: bomb.cfg not run"), std::string::npos) << console.log().substr(0, 3000);
    console.clear_log();
    console.queue("call Loop");
    for (int frame = 0; frame < 1000 && !console.queue_empty(); ++frame)
        server.run_frame(0.1f);
    EXPECT_TRUE(console.queue_empty());
    EXPECT_NE(console.log().find("devhost: lines refused: the lines behind one line brought in 65536 lines already"),
              std::string::npos);
    EXPECT_EQ(server.level_state(), devhost::LevelState::running);
}

} // namespace
