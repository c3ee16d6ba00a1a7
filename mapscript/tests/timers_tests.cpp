// timers_tests.cpp - one-shot timers, delayed target firings and the periodic
// timer: the walk's order, re-entrant changes during a walk, name cuts, the
// smallest delay and SetTimer's fallbacks; 1e5 pending records drained one
// think at a time.
#include "fake_host.h"
#include "gameflags/flag_store.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

extern "C" {
#include <lua.h>
}

namespace {

// Every script function used as a timer appends its name to `log`.
const char *const logging_script = "log = ''\n"
                                   "function note(s) log = log .. s end\n"
                                   "function A() note('A') end\n"
                                   "function B() note('B') end\n"
                                   "function C() note('C') end\n";

// Fixture for the tests below: they move the host's clock, run one think and read back what
// scripts noted in a Lua global. The helpers use ASSERT_EQ, which leaves only the helper itself,
// so the calling test goes on after a failure inside one.
class Timers : public VmTest {
protected:

    // `extra` is compiled after the logging script in the same chunk, so a function it defines
    // again, such as A, replaces the logging version. Each load also sets `log` back to the empty
    // string.
    void load_logging(const std::string &extra = "") { ASSERT_EQ(load(logging_script + extra), 1); }

    std::string log() {
        lua_getglobal(vm.L, "log");
        // A missing or non-text `log` gives a marker that differs from the empty string, so
        // "nothing ran" and "the script is gone" don't look alike. The text is copied before the
        // pop, since Lua only keeps the pointer valid while the value is reachable.
        std::string text = lua_isstring(vm.L, -1) ? lua_tostring(vm.L, -1) : "(no log)";
        lua_pop(vm.L, 1);
        return text;
    }

    // The time is absolute, and tests repeat the same value on purpose, to show that a second
    // think at an unchanged clock finds nothing left to do.
    void think_at(float time) {
        host.globals.time = time;
        ASSERT_EQ(VM_Think(), 1);
    }
};

// A and B share a due time and B was added later, so B runs first and the log reads "BA". The log
// is never reset here, so C's later run gives "BAC".
TEST_F(Timers, DueTimersRunNewestFirstExactlyOnce) {
    load_logging();
    add_timer("A", 1.0f);
    add_timer("B", 1.0f);
    add_timer("C", 2.0f);
    think_at(0.5f);
    EXPECT_EQ(log(), "");
    think_at(1.0f); // due exactly now is due
    EXPECT_EQ(log(), "BA");
    EXPECT_EQ(count_timers(), 1);
    think_at(1.0f);
    EXPECT_EQ(log(), "BA") << "a timer ran twice";
    think_at(2.0f);
    EXPECT_EQ(log(), "BAC");
    EXPECT_EQ(count_timers(), 0);
    EXPECT_EQ(host.console, "");
}

TEST_F(Timers, TimersAddedDuringTheWalkWaitForTheNextThinkEvenWhenDue) {
    // At this host time a 1 ms delay rounds to nothing in float: B is due the
    // moment A schedules it, and must still wait.
    const float late = 100000.0f;
    // Floats near 100000 are 1/128 (0.0078125) apart. Adding 0.001 is less than half a step and
    // leaves the sum at 100000, so B's due time equals the current time.
    load_logging("function A() note('A') CallFunction('B', 0.001) end\n");
    // Half a second before `late` is 99999.5, which a float holds exactly, so A's delay of 0.5
    // lands on `late` itself with no rounding.
    host.globals.time = late - 0.5f;
    ASSERT_EQ(VM_Execute(0, "CallFunction('A', 0.5)"), 1);
    think_at(late);
    EXPECT_EQ(log(), "A");
    ASSERT_EQ(count_timers(), 1);
    EXPECT_LE(timer_at(0)->due, late) << "the test needs B to be due already";
    think_at(late);
    EXPECT_EQ(log(), "AB");
    EXPECT_EQ(host.console, "");
}

TEST_F(Timers, ATimerThatReschedulesItselfRunsAgainLater) {
    ASSERT_EQ(load("n = 0\nfunction tick() n = n + 1 CallFunction('tick', 0.5) end\n"), 1);
    ASSERT_EQ(VM_Execute(0, "CallFunction('tick', 0.5)"), 1);
    // The first think at 0.5 runs tick, which schedules itself for 1.0. The repeat at 0.5 and the
    // one at 0.75 must find nothing due, so n stays 1.
    for (float time : {0.5f, 0.5f, 0.75f})
        think_at(time);
    ASSERT_EQ(VM_Execute(0, "assert(n == 1, n)"), 1);
    think_at(1.0f);
    ASSERT_EQ(VM_Execute(0, "assert(n == 2, n)"), 1);
    EXPECT_EQ(count_timers(), 1);
    // This also guards the Lua asserts above: VM_Execute returns 1 even when the script raised an
    // error, so a failed assert would show only as console text.
    EXPECT_EQ(host.console, "");
}

TEST_F(Timers, AFailingTimerIsRemovedAndTheOthersStillRun) {
    // Level 0 keeps Lua from putting the chunk name and line in front of the message, so the
    // console text can be compared exactly.
    load_logging("function boom() error('boom', 0) end\n");
    add_timer("A", 1.0f);
    add_timer("boom", 1.0f);
    add_timer("missing", 1.0f);
    think_at(1.0f);
    EXPECT_EQ(log(), "A");
    // Newest first, the order is missing, boom, A. The two failures are printed in that order, and
    // A, the oldest, still gets its run after both.
    EXPECT_EQ(host.console, "*** VM ERROR: attempt to call an undefined function (missing)\n\n"
                            "*** VM ERROR: boom\n");
    // Comparing the whole list requires exactly one disconnect from this think, although two
    // errors were reported.
    EXPECT_EQ(host.commands, std::vector<std::string>{"disconnect\n"});
    EXPECT_EQ(count_timers(), 0);
}

// The limit is 0.0001: a delay of exactly that makes a timer, while 0.00005 and negative delays
// print the message and run the function before CallFunction returns. The message shows six
// decimals, so 0.00005 appears as 0.000050.
TEST_F(Timers, CallFunctionBelowTheSmallestDelayCallsAtOnce) {
    struct Case {
        const char *delay;
        const char *console; // "" when a timer is made instead
    } cases[] = {
        {"0.00005", "pf_CallFunction: got a delay too low (0.000050), isn't it better to perform a direct call?\n"},
        {"-2", "pf_CallFunction: got a delay too low (-2.000000), isn't it better to perform a direct call?\n"},
        {"0.0001", ""},
    };
    for (const Case &c : cases) {
        // Loading for each case empties the log and drops the timer an earlier case may have left,
        // so the counts below belong to one call.
        load_logging();
        clear();
        std::string code = std::string("CallFunction('A', ") + c.delay + ")";
        ASSERT_EQ(VM_Execute(0, code.c_str()), 1);
        // The expected console text doubles as the switch: a message means a direct call with "A"
        // logged and no timer, an empty text means one pending timer and an empty log.
        bool direct = c.console[0] != '\0';
        EXPECT_EQ(host.console, c.console) << c.delay;
        EXPECT_EQ(log(), direct ? "A" : "") << c.delay;
        EXPECT_EQ(count_timers(), direct ? 0 : 1) << c.delay;
    }
}

TEST_F(Timers, NamesAreCutToTheirFields) {
    // 200 characters exceed both limits, 127 for a timer's function name and 63 for a firing's
    // target. Reading the fields back as C strings also depends on the cut names being terminated.
    std::string long_name(200, 'f');
    add_timer(long_name.c_str(), 1.0f);
    EXPECT_EQ(std::string(timer_at(0)->name), long_name.substr(0, 127));
    add_delayed_fire(long_name.c_str(), host.entity(1), 0, 0.0f, 1.0f);
    EXPECT_EQ(std::string(delayed_at(0)->target), long_name.substr(0, 63));
}

// A null name must not be dropped or crash. The timer looks up a function with an empty name and
// reports it with empty parentheses, while the firing reaches the host with an empty target.
TEST_F(Timers, NullNamesAreEmptyNames) {
    load_logging();
    add_timer(nullptr, 1.0f);
    add_delayed_fire(nullptr, host.entity(1), 0, 0.0f, 1.0f);
    think_at(1.0f);
    EXPECT_EQ(host.console, "*** VM ERROR: attempt to call an undefined function ()\n\n");
    ASSERT_EQ(host.fired.size(), 1u);
    EXPECT_EQ(host.fired[0].target, "");
}

TEST_F(Timers, LoadingAScriptDropsPendingWorkButKeepsFlags) {
    add_timer("A", 1.0f);
    add_delayed_fire("door", host.entity(1), 0, 0.0f, 1.0f);
    flag_set("kept", 4, 0);
    load_logging();
    EXPECT_EQ(count_timers(), 0);
    EXPECT_EQ(count_delayed(), 0);
    EXPECT_EQ(flag_value("kept"), 4);
    // A think past both due times checks more than the counts: A exists in the newly loaded
    // script, so a timer that had survived the load would write to the log.
    think_at(5.0f);
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(host.fired.empty());
}

TEST_F(Timers, RestoredRecordsEarlierThanEverythingPendingStillComeDue) {
    load_logging();
    add_timer("C", 10.0f);
    add_delayed_fire("late", host.entity(1), 0, 0.0f, 10.0f);
    // This think finds nothing due in lists whose earliest time is 10. The records restored next
    // are due at 2, so they must be noticed although they come before everything the VM has seen
    // so far.
    think_at(1.0f);
    vm_timer_element timer{};
    std::strcpy(timer.name, "A");
    timer.due = 2.0f;
    vm_delayed_fire_element firing{};
    std::strcpy(firing.target, "early");
    // A saved firing names its activator by entity index, unlike add_delayed_fire, which takes the
    // entity itself.
    firing.activator = 1;
    firing.due = 2.0f;
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &timer), 1);
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_DELAYED_FIRE, &firing), 1);
    think_at(2.0f);
    EXPECT_EQ(log(), "A");
    ASSERT_EQ(host.fired.size(), 1u);
    EXPECT_EQ(host.fired[0].target, "early");

    // A restore begins by dropping both lists; what it brings back is due on
    // its own times.
    ASSERT_EQ(VM_Restore_Begin(), 1);
    // The element still holds the name A from before, so only its due time changes. A second "A"
    // in the log therefore comes from this restore.
    timer.due = 3.0f;
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &timer), 1);
    think_at(2.5f);
    EXPECT_EQ(log(), "A");
    think_at(3.0f);
    EXPECT_EQ(log(), "AA");
    think_at(20.0f);
    EXPECT_EQ(log(), "AA") << "the dropped timer C ran";
    EXPECT_EQ(host.fired.size(), 1u) << "the dropped firing ran";
}

// The order of one think, script by script: newest first among equal due
// times and among mixed ones, restored NaN due times due at every think,
// timers a run adds waiting even when due.
TEST_F(Timers, EachThinkRunsTheDueTimersNewestFirstAndOnlyThose) {
    // NaN compares false with every number, so it has no natural place among due times. In its
    // case B and C must run at time 0, while A, due at 5, waits.
    const float nan = std::nanf("");
    // At this host time a 1 ms delay rounds to nothing in float: a timer
    // added with it is due the moment it is made.
    const float late = 100000.0f;
    // Each case restores its timers, runs its thinks and compares one string. With A due at 3, B
    // at 1 and C at 2, the thinks at 0.5, 2 and 3 give "|CB|A|": nothing, then C before B because
    // C is newer, then A.
    struct Case {
        const char *what;
        const char *script;                      // beside A, B and C
        std::vector<std::pair<const char *, float>> restored; // oldest first, due times absolute
        std::vector<float> thinks;
        const char *log; // '|' after every think
    } cases[] = {
        {"equal due times", "", {{"A", 1}, {"B", 1}, {"C", 1}}, {1, 1}, "CBA||"},
        {"mixed due times", "", {{"A", 3}, {"B", 1}, {"C", 2}}, {0.5f, 2, 3}, "|CB|A|"},
        {"NaN due times are due at once", "", {{"A", 5}, {"B", nan}, {"C", nan}}, {0, 5}, "CB|A|"},
        {"a timer added during the walk waits, even when due",
         "function A() note('A') CallFunction('B', 0.001) end\n",
         {{"A", late}, {"C", late}},
         {late, late, late},
         "CA|B||"},
        {"a timer that adds itself runs once a think",
         "function A() note('A') CallFunction('A', 0.001) end\n",
         {{"A", late}},
         {late, late, late},
         "A|A|A|"},
    };
    for (const Case &c : cases) {
        load_logging(c.script);
        // The previous case may have left the clock at 100000. Restored due times are absolute, so
        // the clock is put back before they are made.
        host.globals.time = 0.0f;
        for (const auto &[name, due] : c.restored) {
            vm_timer_element element{};
            std::snprintf(element.name, sizeof element.name, "%s", name);
            element.due = due;
            ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &element), 1) << c.what;
        }
        std::string seen;
        for (float time : c.thinks) {
            think_at(time);
            seen = log();
            // The bar is written into the script's own global, so whatever the next think logs is
            // appended behind it and the final string shows which think ran what.
            lua_pushstring(vm.L, (seen + "|").c_str());
            lua_setglobal(vm.L, "log");
        }
        EXPECT_EQ(log(), c.log) << c.what;
        clear();
    }
}

// 1e5 timers and as many firings, due one per think: each think runs its one
// timer and its one firing, at about the same cost at any length (a visit of
// every record per think would take minutes).
TEST_F(Timers, OneHundredThousandPendingRecordsDrainOneEachThinkInOrder) {
    constexpr int held = 100000;
    ASSERT_EQ(load("ran = 0 last = -1\n"
                   "function due() ran = ran + 1 end\n"),
              1);
    // Record i is due at (i * 7919) % held: a permutation, so one of each
    // comes due at every whole second.
    for (int i = 0; i < held; ++i) {
        // 7919 shares no factor with 100000, so no due time repeats: record 0 is due at 0, record
        // 1 at 7919, record 13 at 2947. All of them are whole numbers below 2^24, which a float
        // holds exactly, so the name built from `due` and the thinks at whole seconds match it.
        const float due = static_cast<float>((static_cast<long>(i) * 7919) % held);
        vm_timer_element timer{};
        std::strcpy(timer.name, "due");
        timer.due = due;
        vm_delayed_fire_element firing{};
        std::snprintf(firing.target, sizeof firing.target, "t%d", static_cast<int>(due));
        firing.activator = 1;
        firing.due = due;
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &timer), 1);
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_DELAYED_FIRE, &firing), 1);
    }
    for (int t = 0; t < held; ++t) {
        think_at(static_cast<float>(t));
        // These are ASSERTs so that the first wrong think ends the test, rather than reporting a
        // failure for each of the remaining thinks. The size shows that one firing ran, the target
        // that it was the right one, and the timer count that one timer went with it.
        ASSERT_EQ(host.fired.size(), static_cast<size_t>(t + 1)) << "think " << t;
        ASSERT_EQ(host.fired.back().target, "t" + std::to_string(t));
        ASSERT_EQ(count_timers(), held - 1 - t);
    }
    EXPECT_EQ(count_delayed(), 0);
    // The thinks above only counted timers leaving the list. The script's own counter shows that
    // every one of them was really called.
    ASSERT_EQ(VM_Execute(0, "assert(ran == 100000, ran)"), 1);
    EXPECT_EQ(host.console, "");
}

// ---- delayed firings -------------------------------------------------------

using DelayedFire = Timers;

// Of the three scheduled firings two are due at 1.0 and arrive newest first. The code of -1 and
// the value of 2.5 check that a negative integer and a fraction reach the host unchanged.
TEST_F(DelayedFire, DueFiringsReachTheHostNewestFirstWithTheirArguments) {
    add_delayed_fire("old", host.entity(2), 7, 2.5f, 1.0f);
    add_delayed_fire("new", host.entity(3), -1, 0.0f, 1.0f);
    add_delayed_fire("later", host.entity(4), 0, 0.0f, 3.0f);
    add_delayed_fire("nobody", nullptr, 0, 0.0f, 1.0f);
    EXPECT_EQ(count_delayed(), 3) << "a null activator schedules nothing";
    think_at(1.0f);
    ASSERT_EQ(host.fired.size(), 2u);
    EXPECT_EQ(host.fired[0].target, "new");
    EXPECT_EQ(host.fired[0].activator, host.entity(3));
    EXPECT_EQ(host.fired[0].code, -1);
    EXPECT_EQ(host.fired[1].target, "old");
    EXPECT_EQ(host.fired[1].code, 7);
    EXPECT_EQ(host.fired[1].value, 2.5f);
    EXPECT_EQ(count_delayed(), 1);
}

TEST_F(DelayedFire, FiringsAddedFromInsideFireTargetsWaitForTheNextThink) {
    add_delayed_fire("first", host.entity(1), 0, 0.0f, 0.0f);
    host.on_fire = [this] {
        // The host records a firing before it calls this hook, so the size is 1 only during the
        // first one. That keeps "second" from scheduling another copy of itself when it fires.
        if (host.fired.size() == 1)
            add_delayed_fire("second", host.entity(1), 0, 0.0f, 0.0f); // due at once
    };
    think_at(1.0f);
    ASSERT_EQ(host.fired.size(), 1u);
    think_at(1.0f);
    ASSERT_EQ(host.fired.size(), 2u);
    EXPECT_EQ(host.fired[1].target, "second");
}

// The hook runs while the VM is walking the list of firings. A nested think must leave the
// remaining ones to the outer walk, so all three fire once. A restore or a load empties the list
// under the walk, so only "c", the newest, fires and the other two are never touched again.
TEST_F(DelayedFire, HostReEnteringTheVmDuringAFiringNeverRunsOrFreesTwice) {
    struct Case {
        const char *what;
        void (*reenter)();
        size_t fired;   // fire_targets calls in the first think
        int32_t left;   // firings pending afterwards
    } cases[] = {
        {"nested think", [] { VM_Think(); }, 3, 0},
        {"restore begun", [] { VM_Restore_Begin(); }, 1, 0},
        {"script loaded", [] { VM_LoadScript("test"); }, 1, 0},
    };
    for (const Case &c : cases) {
        load_logging();
        // The host's record of firings is emptied by hand, because the expected number counts from
        // the start of each case.
        host.fired.clear();
        for (const char *target : {"a", "b", "c"})
            add_delayed_fire(target, host.entity(1), 0, 0.0f, 0.0f);
        host.on_fire = c.reenter;
        think_at(1.0f);
        // The hook is taken off before the next case, so that it can't act on anything but the
        // think it was meant for.
        host.on_fire = nullptr;
        EXPECT_EQ(host.fired.size(), c.fired) << c.what;
        EXPECT_EQ(count_delayed(), c.left) << c.what;
    }
}

// Beyond the nested call, this fixes the order inside one think: firings go first, as the log is
// still empty when the gate fires, then timers, then the periodic function, which gives "AB".
TEST_F(DelayedFire, AThinkStartedInsideAThinkDoesNothing) {
    load_logging();
    add_timer("A", 0.0f);
    ASSERT_EQ(VM_Execute(0, "SetTimer('B', 0.5)"), 1);
    add_delayed_fire("gate", host.entity(1), 0, 0.0f, 0.0f);
    // The starting text tells a hook that never ran from one that ran and found the log empty.
    std::string log_in_nested_think = "(not reached)";
    host.on_fire = [&] {
        EXPECT_EQ(VM_Think(), 1) << "the VM is ready";
        log_in_nested_think = log();
    };
    think_at(1.0f);
    EXPECT_EQ(log_in_nested_think, "") << "neither the due timer nor the periodic function ran inside";
    EXPECT_EQ(log(), "AB") << "the outer think ran both once";
    EXPECT_EQ(host.fired.size(), 1u);
}

// Index 5 no longer leads to an entity, so the restored firing has no activator. The save is
// checked before the think, because firing removes the record.
TEST_F(DelayedFire, AVanishedActivatorFiresAsTheWorldAndSavesAsIndexZero) {
    host.gone.insert(5);
    vm_delayed_fire_element saved{};
    std::strcpy(saved.target, "gate");
    saved.activator = 5;
    saved.due = 1.0f;
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_DELAYED_FIRE, &saved), 1);
    vm_delayed_fire_element again{};
    ASSERT_EQ(VM_Save_Element(VM_ELEMENT_DELAYED_FIRE, 0, &again), 1);
    EXPECT_EQ(again.activator, 0);
    think_at(1.0f);
    ASSERT_EQ(host.fired.size(), 1u);
    EXPECT_EQ(host.fired[0].activator, host.entity(0));
}

// ---- a host table with empty slots -------------------------------------------

// Every host call of the timers, the loader and save/restore checks its slot:
// an empty one is reported (or, for the console, skipped), never called.
TEST_F(Timers, EmptyHostSlotsAreReportedNotCalled) {
    load_logging();
    ms_host_table &t = host.table;
    // Kept so that the slot can be filled again below, where a firing has to get as far as looking
    // up the world.
    auto *host_fire_targets = t.fire_targets;
    t.fire_targets = nullptr;
    t.entity_by_number = nullptr;
    t.entity_index = nullptr;
    t.entity_of_index = nullptr;
    t.load_file = nullptr;
    // The changed table is handed over again after slots are emptied or filled, before the next
    // calls rely on it.
    ASSERT_EQ(VM_GiveFuncPtrs(&t, &host.globals), 1);
    const std::string missing = "*** VM ERROR: host function ";
    struct Case {
        const char *what;
        void (*act)(fake_host &);
        std::string console;
    } cases[] = {
        {"delayed firing",
         [](fake_host &h) {
             add_delayed_fire("gate", h.entity(1), 0, 0.0f, 0.0f);
             VM_Think();
         },
         missing + "fire_targets is missing\n\n"},
        {"save of a firing",
         [](fake_host &h) {
             // The delay of 5 keeps this firing from coming due, so only the save touches it.
             add_delayed_fire("gate", h.entity(3), 0, 0.0f, 5.0f);
             vm_delayed_fire_element element{};
             VM_Save_Element(VM_ELEMENT_DELAYED_FIRE, 0, &element);
             EXPECT_EQ(element.activator, 0) << "saved as the world";
         },
         missing + "entity_index is missing\n\n"},
        {"script load",
         [](fake_host &) { EXPECT_EQ(VM_LoadScript("test"), 0); },
         missing + "load_file is missing\n\n"},
        {"restore of a firing",
         [](fake_host &) {
             // This case must stay last: its record is left pending for the check after the loop.
             // The restore succeeds although the activator can't be found, and the due time of
             // zero makes the firing due at the next think.
             vm_delayed_fire_element element{};
             std::strcpy(element.target, "gate");
             element.activator = 3;
             EXPECT_EQ(VM_Restore_Element(VM_ELEMENT_DELAYED_FIRE, &element), 1);
         },
         missing + "entity_of_index is missing\n\n"},
    };
    for (const Case &c : cases) {
        // Drops what the case before left pending, such as the firing that was only saved, so that
        // each console text has a single cause.
        drop_delayed();
        clear();
        host.globals.time = 1.0f;
        c.act(host);
        EXPECT_EQ(host.console, c.console) << c.what;
        EXPECT_TRUE(host.commands.empty()) << c.what;
        EXPECT_TRUE(host.fired.empty()) << c.what;
    }

    // The restored firing has no activator: it needs the world, and without
    // entity_by_number it is reported and dropped, not fired with null.
    t.fire_targets = host_fire_targets;
    // With fire_targets back in place, the only empty slot this firing meets is the one that finds
    // the world.
    ASSERT_EQ(VM_GiveFuncPtrs(&t, &host.globals), 1);
    clear();
    think_at(10.0f);
    EXPECT_EQ(host.console, missing + "entity_by_number is missing\n\n");
    EXPECT_TRUE(host.fired.empty());
    EXPECT_EQ(count_delayed(), 0);
    t.fire_targets = nullptr;

    // Without a console nothing can be printed, and nothing is.
    t.con_printf = nullptr;
    ASSERT_EQ(VM_GiveFuncPtrs(&t, &host.globals), 1);
    clear();
    // A delay of 0 would normally print the "too low" message. A is still defined here, so the
    // load that failed for want of load_file left the running script in place.
    ASSERT_EQ(VM_Execute(0, "CallFunction('A', 0)"), 1);
    EXPECT_EQ(log(), "A") << "a too small delay still calls at once";
    add_delayed_fire("gate", host.entity(1), 0, 0.0f, 0.0f);
    think_at(11.0f);
    EXPECT_EQ(host.console, "");
}

// This runs without the fixture, so it sets up its own host and resets the global VM state itself.
// With no Lua state both entries return 0.
TEST(TimersWithoutConsole, TheGuardPrintsNothingWithoutAConsoleSlot) {
    fake_host host;
    host.table.con_printf = nullptr;
    vm = vm_state{}; // attach never ran: no Lua state
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
    EXPECT_EQ(VM_Think(), 0);
    EXPECT_EQ(VM_CallFunction("x"), 0);
    EXPECT_EQ(host.console, "");
    // The host is local to this test while `vm` is global, so the state is cleared before the host
    // goes out of scope.
    vm = vm_state{};
}

// ---- periodic timer ----------------------------------------------------------

using PeriodicTimer = Timers;

// A nil name falls back to "Timer" silently, an undefined one with a report but no disconnect. In
// the last case the function is found under its full 300 characters and only the stored name is
// cut to 255.
TEST_F(PeriodicTimer, SetTimerFallsBackToTimerForNilAndUndefinedNames) {
    std::string long_name(300, 't');
    struct Case {
        std::string call;
        std::string name;
        std::string console;
    } cases[] = {
        {"SetTimer(nil, 2)", "Timer", ""},
        {"SetTimer('undefined', 3)", "Timer",
         "*** VM ERROR: attempt to set undefined function as timer (undefined)\n\n"},
        {"SetTimer('A', 4)", "A", ""},
        {"_G[string.rep('t', 300)] = A SetTimer(string.rep('t', 300), 5)", long_name.substr(0, 255), ""},
    };
    // The cases pass 2, 3, 4 and 5 in turn, and this counter follows them, so their order matters.
    // The interval is taken over even when the name falls back.
    float interval = 2.0f;
    for (const Case &c : cases) {
        load_logging();
        // Set after the load and right before the call, so an unchanged 42 shows that SetTimer
        // itself did not write the field.
        vm.periodic_last = 42.0f;
        clear();
        ASSERT_EQ(VM_Execute(0, c.call.c_str()), 1);
        EXPECT_EQ(std::string(vm.periodic_name), c.name) << c.call;
        EXPECT_EQ(vm.periodic_interval, interval++) << c.call;
        EXPECT_EQ(vm.periodic_last, 42.0f) << "SetTimer leaves the last fire time";
        EXPECT_EQ(host.console, c.console) << c.call;
        EXPECT_TRUE(host.commands.empty()) << c.call;
    }
}

} // namespace
