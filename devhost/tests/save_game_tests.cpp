// save_game_tests.cpp - the dev host's saved games: the file format's checks,
// a save and load round trip through the real scripting plug-in (in one
// process and across two), and refused files leaving the game untouched.
#include "console.h"
#include "game_folder.h"
#include "server/save_file.h"
#include "server/save_game.h"
#include "server/server_host.h"
#include "server/server_world.h"
#include "server/world.h"
#include "server/world_snapshot.h"

#include "os/module.h"
#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Start() schedules two timers, a delayed firing of the gate by the hero and
// sets a flag; each timer says when it ran.
// StartTimers() needs no world. Press() starts a countdown on the periodic
// timer, as a button's script does.
const char *const level_script = "function Press() SetTimer('Countdown', 1.0) end\n"
                                 "function Countdown() ConPrint('countdown') end\n"
                                 "function StartTimers()\n"
                                 "  CallFunction('Late', 2.0)\n"
                                 "  CallFunction('Early', 0.5)\n"
                                 "  flags.SetInteger('keys', 3, 2)\n"
                                 "end\n"
                                 "function Start()\n"
                                 "  StartTimers()\n"
                                 "  FireTargetsDelayed('gate', FindEntityByTargetname(nil, 'hero'), 1, 0.5, 1.0)\n"
                                 "end\n"
                                 "function Early() ConPrint('Early ran') end\n"
                                 "function Late() ConPrint('Late ran') end\n";

// Entity 1 fires entity 2 in Start().
const char *const level_entities = "{\nclassname player\ntargetname hero\n}\n"
                                   "{\nclassname func_door\ntargetname gate\n}\n";

// Seconds of game time in one frame. The level starts at time 1.0, so n frames lead to about 1.0 +
// n * 0.1, and the times noted in the tests below follow from that: 1 frame gives 1.1, and 25 more
// give 3.6.
constexpr float tick = 0.1f;

// What the dev host prints when the delayed firing reaches the gate.
const char *const gate_fired = "devhost: fire gate #2 (func_door) by #1, code 1, value 0.5";

// Counts the places where a text occurs. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa". The tests use it to tell "ran once"
// from "ran twice", which a plain find cannot.
size_t count_of(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Gives each test a running level in its own folder, with the real plug-in loaded into this
// process. Tests type console commands, step time with frames(), then judge the result by the log,
// the world and the plug-in's exports. Entity 1 is the hero and entity 2 the gate, after their
// order in the entity file.
class SaveGameTest : public ::testing::Test {
protected:
    // Called from a member initializer, so the scripts folder is there before the game folder
    // object is built and before SetUp() writes into it.
    static fs::path fresh_root(const fs::path &root) {
        fs::create_directories(root / "scripts");
        return root;
    }

    // The level's files must be on disk before the world and the script are loaded from them. A
    // failed ASSERT here keeps the test body from running, so the tests can count on a started
    // level.
    void SetUp() override {
        std::ofstream(root / "scripts" / "level.lua", std::ios::binary) << level_script;
        fs::create_directories(root / "maps");
        std::ofstream(root / "maps" / "level.ent", std::ios::binary) << level_entities;
        console.set_echo(false);
        ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
        ASSERT_TRUE(server_world.load("level")) << console.log();
        ASSERT_TRUE(server.start_level("level")) << console.log();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            server.run_frame(tick);
    }

    // The plug-in's state, read through its exports as the engine would.
    template <typename Fn>
    Fn vm_export(const char *name) {
        // Callers pass decltype of the declared function as Fn, so the pointer's type follows the
        // plug-in's header and a changed signature shows up when this is compiled.
        return reinterpret_cast<Fn>(os::module_symbol(server.module(), name));
    }
    // Asks the plug-in how many timers it would save, passing null for the two results not wanted
    // here. The count starts at -1, so a call that writes nothing cannot pass for "no timers
    // left".
    int32_t pending_timers() {
        int32_t timers = -1;
        vm_export<decltype(&VM_Save_Begin)>("VM_Save_Begin")(nullptr, &timers, nullptr);
        return timers;
    }
    int32_t flag(const char *name) { return vm_export<decltype(&VM_GetFlag)>("VM_GetFlag")(name); }

    os_test::TempFolder temp; // a new folder for every run, removed after it
    fs::path root = fresh_root(temp.path()); // before the game folder that uses it
    // Members are built in this order and destroyed in reverse: each one takes references to those
    // above it, and the temporary folder goes last, after everything that works in it. Keep the
    // order when adding a member.
    devhost::Console console;
    devhost::GameFolder game{root};
    devhost::ServerHost server{console, game};
    devhost::ServerWorld server_world{server};
    devhost::World &world = server_world.world();
};

// Saves with everything still pending, lets it all happen, then loads and expects it to happen
// once more. Things that ran before the load must be undone by it, and things that were pending
// must neither be lost nor doubled.
TEST_F(SaveGameTest, ALoadedGameContinuesWhereItStoppedNothingLostNothingRunTwice) {
    console.execute("call Start");
    frames(1); // time 1.1: Early is due at 1.5, Late at 3.0
    console.execute("save slot");
    ASSERT_NE(console.log().find("save: saved slot (1 delayed firings, 2 timers, 1 flags)"), std::string::npos)
        << console.log();
    // Time 3.6, past all three due times: Early at 1.5, the gate's firing at 2.0 (one second after
    // Start) and Late at 3.0.
    frames(25);
    ASSERT_EQ(count_of(console.log(), "Early ran"), 1u);
    ASSERT_EQ(count_of(console.log(), "Late ran"), 1u);
    ASSERT_EQ(count_of(console.log(), gate_fired), 1u) << console.log();
    ASSERT_TRUE(world.state(2).open);
    // The saved value is 3; changing it to 9 makes the check after the load prove that the flag
    // was restored and not merely left alone.
    console.execute("execute 0 \"flags.SetInteger('keys', 9)\"");

    // Start the counts afresh, or the runs from before the load would be counted with those after
    // it.
    console.clear_log();
    console.execute("load slot");
    ASSERT_NE(console.log().find("load: loaded slot (map level, time 1.10)"), std::string::npos) << console.log();
    EXPECT_FLOAT_EQ(server.globals().time, 1.1f);
    EXPECT_EQ(pending_timers(), 2);
    EXPECT_EQ(flag("keys"), 3);
    EXPECT_FALSE(world.state(2).open) << "the world is back as it was saved";
    // One frame short of Early's due time. A timer restored with a wrong or already elapsed time
    // would show here.
    frames(3); // time 1.4
    EXPECT_EQ(count_of(console.log(), "Early ran"), 0u) << "a timer ran before its time";
    frames(22); // time 3.6
    EXPECT_EQ(count_of(console.log(), "Early ran"), 1u);
    EXPECT_EQ(count_of(console.log(), "Late ran"), 1u);
    EXPECT_EQ(count_of(console.log(), gate_fired), 1u) << console.log();
    EXPECT_TRUE(world.state(2).open);
    EXPECT_EQ(pending_timers(), 0);
}

// The save is made partway through an interval. A countdown started anew at the load (1.4) would
// first call after 2.4 and miss the check at 2.3; one that forgot its last call would run at once
// and fail the check at 2.0.
TEST_F(SaveGameTest, ACountdownOnThePeriodicTimerGoesOnAfterLoadFromWhereItWas) {
    console.execute("call Press");
    frames(1); // time 1.1: the first call (1 s after the last, at 0), the next after 2.1
    ASSERT_EQ(count_of(console.log(), "countdown"), 1u) << console.log();
    frames(3); // time 1.4
    console.execute("save slot");
    ASSERT_NE(console.log().find("save: saved slot (0 delayed firings, 1 timers, "), std::string::npos)
        << "the setting travels as one timer element: " << console.log();

    console.execute("map level"); // another level start forgets the countdown
    console.clear_log();
    console.execute("load slot");
    ASSERT_NE(console.log().find("load: loaded slot (map level, time 1.40)"), std::string::npos) << console.log();
    frames(6); // time 2.0
    EXPECT_EQ(count_of(console.log(), "countdown"), 0u) << "called before its interval was up";
    frames(3); // time 2.3
    EXPECT_EQ(count_of(console.log(), "countdown"), 1u) << "the countdown did not resume: " << console.log();
    // One interval after the call made just past 2.1 comes the second, by 3.3. A third cannot come
    // before 4.1, so exactly two are expected.
    frames(10); // time 3.3
    EXPECT_EQ(count_of(console.log(), "countdown"), 2u) << console.log();
    EXPECT_EQ(count_of(console.log(), "VM ERROR"), 0u) << console.log();
}

// Covers an empty save list first, then a choice among three files whose name order and time order
// disagree.
TEST_F(SaveGameTest, Quickload2LoadsTheNewestSave) {
    console.execute("quickload2");
    EXPECT_NE(console.log().find("quickload2: no saved game to load\n"), std::string::npos) << console.log();
    console.execute("save b_first");
    frames(5);
    console.execute("save a_second");
    // The write time decides, not the name; a file load would refuse is
    // passed over however new it is.
    const auto now = fs::last_write_time(root / "save" / "b_first.sav");
    // Two saves made in quick succession can get the same write time, so the times are set by
    // hand, ten seconds apart, to make the order certain.
    fs::last_write_time(root / "save" / "a_second.sav", now + std::chrono::seconds(10));
    // The space makes this no valid save name. The temporary stream closes at the end of this
    // statement, so its write cannot disturb the time set next.
    std::ofstream(root / "save" / "not plain.sav") << "x";
    fs::last_write_time(root / "save" / "not plain.sav", now + std::chrono::seconds(20));
    console.clear_log();
    console.execute("quickload2");
    EXPECT_NE(console.log().find("load: loaded a_second (map level, time 1.50)"), std::string::npos) << console.log();
    EXPECT_FLOAT_EQ(server.globals().time, 1.5f);
}

// Keeps a good save from time 1.0, makes damaged copies of it, then moves the game on so that its
// time, timers and flag all differ from the saved ones. A load that changed anything before
// refusing would show in at least one of them.
TEST_F(SaveGameTest, RefusedFilesAndNamesLeaveTheRunningGameAsItWas) {
    console.execute("call Start");
    console.execute("save good");
    fs::path good = root / "save" / "good.sav";
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto write = [&](const std::string &name, const std::string &content) {
        std::ofstream(root / "save" / (name + ".sav"), std::ios::binary) << content;
    };
    std::string corrupt = bytes;
    // A single flipped bit leaves the length as it was, so only the checksum can give this file
    // away.
    corrupt[corrupt.size() - 5] ^= 0x40;
    std::string other_version = bytes;
    // Byte 8 holds the low byte of the format version. The load must name the version as the
    // reason, even though the file was altered after its checksum was made.
    other_version[8] = 7;
    write("truncated", bytes.substr(0, bytes.size() / 2));
    write("corrupt", corrupt);
    write("version", other_version);
    write("text", "not a saved game at all");
    write("empty", "");

    // A different running state: later time, one timer run, a flag changed.
    frames(5);
    console.execute("execute 0 \"flags.SetInteger('keys', 9)\"");
    // Early was due at 1.5 and has run; Late, due at 3.0, is left. The save holds two timers.
    ASSERT_EQ(pending_timers(), 1);
    struct Case {
        const char *name;
        // The start of the expected console text; for some cases only the beginning is given, and
        // the rest is left open.
        const char *message;
    } cases[] = {
        {"truncated", "load: truncated: checksum mismatch (truncated or damaged); nothing was changed\n"},
        {"corrupt", "load: corrupt: checksum mismatch (truncated or damaged); nothing was changed\n"},
        {"version", "load: version: format version 7, this dev host reads version 1; nothing was changed\n"},
        {"text", "load: text: not a dev host saved game; nothing was changed\n"},
        {"empty", "load: empty: truncated; nothing was changed\n"},
        {"absent", "load: absent: no saved game "},
        {"../good", "load: \"../good\" is not a save name (letters, digits, '_' and '-' only)\n"},
        {"/tmp/x", "load: \"/tmp/x\" is not a save name"},
    };
    for (const Case &c : cases) {
        console.clear_log();
        console.execute(std::string("load \"") + c.name + "\"");
        EXPECT_NE(console.log().find(c.message), std::string::npos) << c.name << ": " << console.log();
        EXPECT_FLOAT_EQ(server.globals().time, 1.5f) << c.name;
        EXPECT_EQ(pending_timers(), 1) << c.name;
        EXPECT_EQ(flag("keys"), 9) << c.name;
        EXPECT_EQ(server.level_state(), devhost::LevelState::running) << c.name;
    }
    console.clear_log();
    console.execute("save ../escape");
    EXPECT_NE(console.log().find("save: \"../escape\" is not a save name"), std::string::npos) << console.log();
    // Saves go into root/save, so "../escape" would have landed here.
    EXPECT_FALSE(fs::exists(root / "escape.sav"));
}

// A save file made by hand, checksum and all: what a saved game holds is
// checked as strictly as a level file before anything is changed.
TEST_F(SaveGameTest, CraftedFilesAreRefusedAndNothingRuns) {
    console.execute("call Start");
    console.execute("save good");
    std::string bytes, why;
    {
        std::ifstream in(root / "save" / "good.sav", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    devhost::SavedGame good;
    ASSERT_TRUE(devhost::decode_save(bytes, good, why)) << why;
    // Time 1.5 again, with one timer left and, below, the flag at 9, so a partly applied file
    // would be noticed.
    frames(5);
    console.execute("execute 0 \"flags.SetInteger('keys', 9)\"");

    using Craft = std::function<void(devhost::SavedGame &, devhost::World &)>;
    const float nan = std::nanf("");
    struct Case {
        const char *name;
        Craft craft;
        const char *why;
    } cases[] = {
        {"inject",
         [](auto &, auto &w) { w.state(2).use_function = "ConPrint('injected') --"; },
         "entity 2: its use function is not a script function name"},
        {"nan_time", [&](auto &g, auto &) { g.time = nan; }, "the saved time is not a finite number"},
        {"nan_timer", [&](auto &g, auto &) { g.timers[1].due = nan; }, "timer 1: its time is not a finite number"},
        {"inf_firing", [](auto &g, auto &) { g.delayed_fires[0].due = INFINITY; },
         "delayed firing 0: its time is not a finite number"},
        {"nan_origin", [&](auto &, auto &w) { w.entity(1)->vars.origin[2] = nan; },
         "entity 1: its origin is not a finite number"},
        {"inf_health", [](auto &, auto &w) { w.entity(1)->vars.health = -INFINITY; },
         "entity 1: its health is not a finite number"},
        {"inverted_box", [](auto &, auto &w) { w.state(2).box = {{0, 0, 64}, {16, 16, 0}}; },
         "entity 2: its box's mins lie above its maxs"},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case, so that one case's damage cannot be the reason another is
        // refused.
        devhost::SavedGame saved = good;
        devhost::StringPool pool;
        // A separate world with its own string pool: the damage is done here and the running world
        // stays out of it.
        devhost::World crafted(pool, world.capacity());
        devhost::WorldSnapshot snapshot;
        ASSERT_TRUE(devhost::decode_world(saved.world, world.capacity(), snapshot, why)) << why;
        devhost::apply_world(crafted, snapshot);
        c.craft(saved, crafted);
        saved.world = devhost::encode_world(crafted);
        // encode_save() writes a matching checksum, so the file passes the format's checks and
        // only the check of its contents can refuse it.
        std::ofstream(root / "save" / (std::string(c.name) + ".sav"), std::ios::binary) << devhost::encode_save(saved);

        console.clear_log();
        console.execute(std::string("load ") + c.name);
        std::string message = std::string("load: ") + c.name + ": " + c.why + "; nothing was changed\n";
        EXPECT_NE(console.log().find(message), std::string::npos) << c.name << ": " << console.log();
        EXPECT_FLOAT_EQ(server.globals().time, 1.5f) << c.name;
        EXPECT_EQ(pending_timers(), 1) << c.name;
        EXPECT_EQ(flag("keys"), 9) << c.name;
        // Fires the gate by hand: had the crafted use function reached the running world, this
        // would run it. The log was cleared for this case and the delayed firing is not due until
        // 2.0, so exactly one line is expected.
        server.table().fire_targets("gate", world.entity(1), 1, 1.0f);
        EXPECT_EQ(count_of(console.log(), "devhost: fire gate"), 1u) << c.name;
        EXPECT_EQ(count_of(console.log(), "injected"), 0u) << c.name << ": " << console.log();
    }
}

// What could not be loaded again is not saved either; the last good save
// stays, and a save that fails leaves no partial file behind.
TEST_F(SaveGameTest, SavesThatWouldNotLoadOrCannotBeWrittenLeaveNothing) {
    console.execute("save good");
    // In Lua 0/0 is not a number but raises no error, so the script leaves the hero with an origin
    // that a load would refuse.
    console.execute("execute 0 \"FindEntityByTargetname(nil, 'hero').origin = vector(0/0, 0, 0)\"");
    console.clear_log();
    console.execute("save good");
    EXPECT_NE(console.log().find("save: good: entity 1: its origin is not a finite number; not saved\n"),
              std::string::npos)
        << console.log();
    // The refused save must not have touched the earlier file of the same name.
    console.execute("load good");
    EXPECT_NE(console.log().find("load: loaded good"), std::string::npos) << console.log();

    fs::create_directories(root / "save" / "blocked.sav"); // the rename cannot replace a folder
    console.clear_log();
    console.execute("save blocked");
    EXPECT_NE(console.log().find("save: cannot rename to "), std::string::npos) << console.log();
    // A save is written under this name first and then renamed; after a failed rename it has to be
    // removed.
    EXPECT_FALSE(fs::exists(root / "save" / "blocked.sav.partial"));
}

// Runs the dev host program twice on the fixture's folder. Nothing but the save file connects the
// two runs, so timers that survive must have come from it.
TEST_F(SaveGameTest, ASaveMadeInOneProcessLoadsInAnother) {
    fs::path devhost = fs::path(NW_BINARY_DIR) / "devhost" / "devhost";
    // Runs the dev host through the shell and returns all it prints, errors included. If it cannot
    // be started the text stays empty and the callers' checks fail. pclose() waits for the process
    // to end, so the first run is over before the second begins.
    auto run = [&](const std::string &args) {
        std::string command = devhost.string() + " --game " + root.string() + " --plugins " NW_PLUGIN_DIR
                              " --map level " + args + " 2>&1";
        std::string output;
        FILE *pipe = popen(command.c_str(), "r");
        char chunk[4096];
        for (size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, n);
        if (pipe)
            pclose(pipe);
        return output;
    };
    std::string first = run("--frames 1 --exec \"call StartTimers\" --exec \"save across\"");
    ASSERT_NE(first.find("save: saved across"), std::string::npos) << first;
    EXPECT_EQ(count_of(first, "Early ran"), 0u) << first;
    std::string second = run("--frames 30 --exec \"load across\"");
    EXPECT_NE(second.find("load: loaded across"), std::string::npos) << second;
    EXPECT_EQ(count_of(second, "Early ran"), 1u) << second;
    EXPECT_EQ(count_of(second, "Late ran"), 1u) << second;
}

TEST_F(SaveGameTest, LegendCommandWithoutADisplaySaysWhyAndTheGameGoesOn) {
    // The tests run with the offscreen window platform: nobody could see the
    // dialog, so the plug-in must refuse to open it rather than wait forever.
    console.execute("call Start");
    console.execute("legend");
    EXPECT_NE(console.log().find("VM_Legend: no display: "), std::string::npos) << console.log();
    // Time 1.5, when Early is due: it runs only if the refused dialog left the level going.
    frames(5);
    EXPECT_EQ(count_of(console.log(), "Early ran"), 1u);
}

// ---- the file format alone

devhost::SavedGame sample_game() {
    // Distinct values in each kind of record, with times that floats hold exactly, so they can be
    // compared without a tolerance.
    devhost::SavedGame game;
    game.map = "level";
    game.time = 12.5f;
    // The length is given because the text holds a zero byte; without it the string would end
    // after two bytes and the test would not cover binary world data.
    game.world = std::string("\x01\x02\x00\x03", 4);
    // Zeroed first, so the unused rest of the name array has known contents when whole records are
    // compared byte by byte.
    vm_timer_element timer{};
    std::strcpy(timer.name, "tick");
    timer.due = 13.0f;
    game.timers = {timer, timer};
    vm_flag_element flag{};
    std::strcpy(flag.name, "keys");
    flag.value = -3;
    game.flags = {flag};
    vm_delayed_fire_element fire{};
    std::strcpy(fire.target, "door");
    fire.activator = 4;
    game.delayed_fires = {fire};
    return game;
}

TEST(SaveFile, RoundTripsAndRefusesEveryTruncation) {
    std::string bytes = devhost::encode_save(sample_game());
    devhost::SavedGame back;
    std::string why;
    ASSERT_TRUE(devhost::decode_save(bytes, back, why)) << why;
    EXPECT_EQ(back.map, "level");
    EXPECT_EQ(back.time, 12.5f);
    EXPECT_EQ(back.world, sample_game().world);
    ASSERT_EQ(back.timers.size(), 2u);
    // The second of two equal records is compared, so a wrong step from one record to the next
    // would show.
    EXPECT_EQ(std::memcmp(&back.timers[1], &sample_game().timers[1], sizeof(vm_timer_element)), 0);
    EXPECT_EQ(back.flags[0].value, -3);
    EXPECT_EQ(back.delayed_fires[0].activator, 4);
    // Cuts the file at every length from nothing to one byte short. Each cut must be refused and
    // none may read past the end of the text.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(devhost::decode_save(std::string_view(bytes).substr(0, length), back, why)) << length;
    EXPECT_FALSE(devhost::decode_save(bytes + "x", back, why)) << "trailing bytes";
}

} // namespace
