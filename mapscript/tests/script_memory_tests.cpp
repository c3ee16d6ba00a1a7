// script_memory_tests.cpp - what scripts make the library keep outside the
// Lua state (records, names, texts handed to the host, queued lines) counts
// against ms_script_memory_mb: past it the script gets the "not enough
// memory" error of Lua's own memory, and every way the kept things go gives
// their charge back.
#include "api_test_host.h"

#include "gameflags/flag_store.h"
#include "vm/vm_memory.h"
#include "vm/vm_timers.h"

#include <algorithm>
#include <string>

namespace {

constexpr float small_budget_mb = 8.0f;
constexpr size_t small_budget = size_t{8} << 20;

// A loop that the budget does not stop is stopped by time, so that a fault
// shows as a failed expectation rather than gigabytes.
constexpr float backstop_ms = 3000.0f;

class ScriptMemory : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        set_variable("ms_script_memory_mb", small_budget_mb);
        set_variable("ms_script_budget_ms", backstop_ms);
        ASSERT_EQ(load("function f() end\n", "start"), 1);
        ASSERT_EQ(host.console, "");
    }

    // A host variable the VM reads; it counts from the next entry.
    void set_variable(const char *name, float value) {
        auto found = world.cvars.find(name);
        if (found == world.cvars.end())
            world.add_host_cvar(name, "", value);
        else
            found->second->value = value;
    }

    size_t count(const std::string &line) const { return std::count(host.commands.begin(), host.commands.end(), line); }

    // The VM runs script code that needs memory of its own and reports nothing.
    void expect_usable() {
        clear();
        EXPECT_EQ(VM_Execute(0, "local t = {} for i = 1, 1e4 do t[i] = 'x' .. i end ConPrint(tostring(#t))"), 1);
        EXPECT_EQ(host.console, "10000\n");
    }
};

// How the kept things go again: the way the level or the host lets go of them.
enum class given_back {
    by_level_change, // the next level's script load drops timers and firings; the host drops the level's texts
    by_saved_game,   // a restore begins by dropping every flag
    by_next_frame,   // the host runs the lines it queued once its clock moves on
    by_new_state,    // made variables stay the host's; a new state starts uncharged
};

struct kept_case {
    const char *what;
    const char *script; // grows one kind of kept thing without end
    given_back way;
};

const kept_case kept_cases[] = {
    {"timers", "for i = 1, 1e7 do CallFunction('f', 100) end\n", given_back::by_level_change},
    {"delayed firings", "local e = entity(1)\nfor i = 1, 1e7 do FireTargetsDelayed('t', e, 0, 100) end\n",
     given_back::by_level_change},
    {"flags", "for i = 1, 5e6 do flags.SetInteger('f' .. i, i) end\n", given_back::by_saved_game},
    {"message box lines", "local text = string.rep('m', 800)\nfor i = 1, 1e6 do MessageBox(text, 'title', 1) end\n",
     given_back::by_next_frame},
    {"console variables", "for i = 1, 1e7 do cvar('v' .. i) end\n", given_back::by_new_state},
    {"entity texts", "local e = entity(1)\nfor i = 1, 9e6 do e.netname = 'n' .. i end\n", given_back::by_level_change},
};

TEST_F(ScriptMemory, WhatScriptsMakeTheLibraryKeepMeetsTheBudget) {
    for (const kept_case &c : kept_cases) {
        SCOPED_TRACE(c.what);
        const size_t before = vm_memory_charged();
        clear();
        ASSERT_EQ(load(c.script, "grows"), 1);
        // As for Lua's own memory: the error alone, and the level ends.
        EXPECT_EQ(host.console, "*** VM ERROR: not enough memory\n");
        EXPECT_EQ(count("disconnect\n"), 1u);
        EXPECT_EQ(host.commands.back(), "disconnect\n");
        EXPECT_GT(vm_memory_charged(), before + small_budget / 2) << "the kept things filled the budget";
        EXPECT_LE(vm_memory_charged(), small_budget);

        switch (c.way) {
        case given_back::by_level_change:
            ASSERT_EQ(load("function f() end\n", "next"), 1);
            break;
        case given_back::by_saved_game:
            EXPECT_EQ(VM_Restore_Begin(), 1);
            break;
        case given_back::by_next_frame:
            host.globals.time += 0.1f;
            EXPECT_EQ(VM_Think(), 1);
            EXPECT_EQ(VM_Execute(0, ""), 1);
            break;
        case given_back::by_new_state:
            vm_process_detach();
            vm_process_attach();
            ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
            ASSERT_EQ(load("function f() end\n", "next"), 1);
            break;
        }
        EXPECT_EQ(vm_memory_charged(), before);
        expect_usable();
    }
}

// A refusal is an ordinary memory error: a script's pcall catches it, the
// refused record is not made, and the script goes on.
TEST_F(ScriptMemory, AScriptCatchesTheRefusalAndGoesOn) {
    ASSERT_EQ(load("n = 0\n"
                   "while pcall(CallFunction, 'f', 100) do n = n + 1 end\n"
                   "local ok, e = pcall(CallFunction, 'f', 100)\n"
                   "assert(not ok and e == 'not enough memory', e)\n"
                   "ConPrint('caught')\n",
                   "catches"),
              1);
    EXPECT_EQ(host.console, "caught\n");
    EXPECT_TRUE(host.commands.empty());
    lua_getglobal(vm.L, "n");
    EXPECT_EQ(count_timers(), static_cast<int32_t>(lua_tointeger(vm.L, -1)));
    lua_pop(vm.L, 1);
    EXPECT_GT(count_timers(), 0);
}

// Every way a record goes gives its charge back: its run, its removal, the
// walk that runs it, a drop by a load or a restore; the host's texts and
// lines when the level or the frame ends.
TEST_F(ScriptMemory, EveryWayAKeptThingGoesGivesItsChargeBack) {
    const size_t before = vm_memory_charged();
    ASSERT_EQ(load("function f() end\n"
                   "for i = 1, 10 do\n"
                   "  CallFunction('f', 1) FireTargetsDelayed('t', entity(1), 0, 1)\n"
                   "  flags.SetInteger('gone' .. i, i, 1)\n"
                   "end\n",
                   "some"),
              1);
    const size_t with_records = vm_memory_charged();
    EXPECT_GT(with_records, before);
    host.globals.time += 2.0f;
    EXPECT_EQ(VM_Think(), 1);
    EXPECT_EQ(count_timers(), 0);
    EXPECT_EQ(count_delayed(), 0);
    EXPECT_EQ(VM_Execute(0, "assert(flags.RemoveExpired(1) == 10)"), 1);
    EXPECT_EQ(host.console, "");
    EXPECT_EQ(vm_memory_charged(), before) << "run, fired and removed";

    EXPECT_EQ(VM_Execute(1, "this.netname = 'Ada' this.targetname = 'ada' MessageBox('hello')"), 1);
    EXPECT_GT(vm_memory_charged(), before);
    host.globals.time += 0.1f;
    EXPECT_EQ(VM_Execute(0, ""), 1);
    EXPECT_GT(vm_memory_charged(), before) << "the texts stay the level's";
    ASSERT_EQ(load("x = 1\n", "later"), 1);
    EXPECT_EQ(vm_memory_charged(), before);

    // A flag removed by name, the store cleared, the lists dropped.
    EXPECT_EQ(VM_Execute(0, "flags.SetBool('a', true) flags.SetBool('b', true) CallFunction('f', 5)"), 1);
    flag_remove("a");
    flag_clear();
    drop_timers();
    EXPECT_EQ(vm_memory_charged(), before);
}

// Outside an entry nothing is refused, though it counts: a restore past the
// budget keeps every element, the next entry that needs memory is refused,
// and the next restore gives it all back.
TEST_F(ScriptMemory, ARestoreIsNeverRefusedButCounts) {
    const size_t before = vm_memory_charged();
    vm_timer_element timer{};
    std::snprintf(timer.name, sizeof timer.name, "f");
    timer.due = 100.0f;
    EXPECT_EQ(VM_Restore_Begin(), 1);
    int restored = 0;
    while (vm_memory_charged() < before + small_budget)
        restored += VM_Restore_Element(VM_ELEMENT_TIMER, &timer);
    EXPECT_EQ(count_timers(), restored);
    clear();
    EXPECT_EQ(VM_Execute(0, "local t = {} for i = 1, 1e4 do t[i] = 'x' .. i end"), 1);
    EXPECT_NE(host.console.find("*** VM ERROR: not enough memory\n"), std::string::npos) << host.console;
    EXPECT_EQ(VM_Restore_Begin(), 1);
    EXPECT_EQ(vm_memory_charged(), before);
    expect_usable();
}

// An entry stopped by time keeps what it made until the level ends, and its
// charge goes with it.
TEST_F(ScriptMemory, AStoppedEntryLeavesChargesThatGoWithTheLevel) {
    set_variable("ms_script_memory_mb", 0.0f);
    set_variable("ms_script_budget_ms", 20.0f);
    const size_t before = vm_memory_charged();
    ASSERT_EQ(load("while true do CallFunction('f', 100) flags.SetInteger('f', 1) end\n", "spins"), 1);
    EXPECT_NE(host.console.find("ran longer than 20 ms and was stopped"), std::string::npos) << host.console;
    EXPECT_GT(vm_memory_charged(), before);
    ASSERT_EQ(load("x = 1\n", "after"), 1);
    flag_clear();
    EXPECT_EQ(vm_memory_charged(), before);
}

// A made variable is kept, name and all, to the end of the process: a name
// too long to be kept makes none, and nothing is charged for it.
TEST_F(ScriptMemory, ConsoleVariableNamesAreBounded) {
    // No budgets: 240 MiB of names pass through as garbage, and when the
    // collector gives them back (32-bit builds pace it otherwise) is not
    // what this test is about; nor is how fast an emulator builds them.
    set_variable("ms_script_memory_mb", 0.0f);
    set_variable("ms_script_budget_ms", 0.0f);
    const size_t before = vm_memory_charged();
    clear();
    EXPECT_EQ(VM_Execute(0, "local long = string.rep('n', 4 * 2^20)\n"
                            "for i = 1, 60 do local c = cvar(long .. i) assert(c.value == 0 and c.string == '') end\n"
                            "c = cvar(string.rep('k', 255), 3)\n"),
              1);
    EXPECT_EQ(count("disconnect\n"), 0u);
    size_t refusals = 0;
    for (size_t at = host.console.find("no variable made"); at != std::string::npos;
         at = host.console.find("no variable made", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 60u) << host.console.substr(0, 400);
    EXPECT_NE(host.console.find("*** VM ERROR: cvar: no variable made, its name of 4194305 characters is longer "
                                "than 255\n"),
              std::string::npos);
    ASSERT_NE(world.cvars.find(std::string(255, 'k')), world.cvars.end()) << "255 characters make one";
    EXPECT_EQ(world.cvars[std::string(255, 'k')]->value, 3.0f);
    const size_t one_made = vm_memory_charged() - before;
    EXPECT_GT(one_made, size_t{255 + 256}) << "its name and its text";
    EXPECT_LT(one_made, size_t{2048});
    EXPECT_EQ(VM_Execute(0, "cvar(string.rep('k', 255), 4)"), 1);
    EXPECT_EQ(vm_memory_charged() - before, one_made) << "found again, not made again";
}

} // namespace
