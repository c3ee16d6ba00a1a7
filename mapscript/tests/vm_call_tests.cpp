// vm_call_tests.cpp - calling script functions, running code for entities,
// the periodic timer and error reporting.
#include "fake_host.h"
#include "vm/vm_error.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace {

using VmCall = VmTest;

// An undefined function is reported but is not fatal, while an error raised by the script is.
// error(nil) is the exception: it is neither printed nor fatal. Level 0 in the error calls keeps
// Lua from adding a position to the text, so the messages can be compared whole.
TEST_F(VmCall, CallsReportTheirErrorsAsTheirKindDemands) {
    ASSERT_EQ(load("function boom() error('boom', 0) end\n"
                   "function quiet() error(nil) end\n"
                   "function table_error() error({}) end\n"
                   "function number_error() error(12, 0) end\n"
                   "function percent() error('100%d done', 0) end\n"
                   "not_a_function = 5\n"),
              1);
    struct Case {
        const char *name;
        const char *console;
        bool fatal;
    } cases[] = {
        {"missing", "*** VM ERROR: attempt to call an undefined function (missing)\n\n", false},
        {"boom", "*** VM ERROR: boom\n", true},
        {"quiet", "", false},
        {"table_error", "*** VM ERROR: (error object is not a string)\n", true},
        {"number_error", "*** VM ERROR: 12\n", true},
        {"percent", "*** VM ERROR: 100%d done\n", true},
        {"not_a_function", "*** VM ERROR: attempt to call a number value\n", true},
    };
    for (const Case &c : cases) {
        clear();
        // The export returns 1 for failing calls too; failure shows on the console and in the
        // commands.
        EXPECT_EQ(VM_CallFunction(c.name), 1) << c.name;
        EXPECT_EQ(host.console, c.console) << c.name;
        // A fatal error sends the host a single command, and the others send none.
        EXPECT_EQ(host.commands.size(), c.fatal ? 1u : 0u) << c.name;
        EXPECT_EQ(lua_gettop(vm.L), 0) << c.name << ": an error value was left on the stack";
    }
}

// A script that makes reading an undefined global an error (the "strict
// globals" idiom). Every road by which the VM calls a function by name must
// keep that error inside a protected call and report it as fatal.
TEST_F(VmCall, StrictGlobalsRaiseInsideTheProtectedCall) {
    // The metatable is set last, so the handler applies to lookups made after the script's own
    // globals exist.
    ASSERT_EQ(load("calls = 0\n"
                   "function defined() calls = calls + 1 end\n"
                   "setmetatable(_G, {__index = function(_, name) error('undefined global ' .. name, 0) end})\n"),
              1);
    struct Case {
        const char *road;
        void (*start)();
        const char *console;
    } cases[] = {
        {"VM_CallFunction", [] { VM_CallFunction("missing"); }, "*** VM ERROR: undefined global missing\n"},
        {"due timer",
         [] {
             add_timer("late", 0.0f);
             VM_Think();
         },
         "*** VM ERROR: undefined global late\n"},
        {"periodic fallback",
         [] {
             VM_Execute(0, "SetTimer(nil, 1)");
             VM_Think();
         },
         "*** VM ERROR: undefined global Timer\n"},
    };
    for (const Case &c : cases) {
        clear();
        // For the last road this matters: the interval is 1 and the last fire time is 0 after the
        // load, so the think at the advanced time is past it.
        host.globals.time += 5.0f; // each think comes past the periodic interval
        c.start();
        EXPECT_EQ(host.console, c.console) << c.road;
        // Exactly one disconnect shows that the error was reported once and as fatal, not as the
        // ordinary undefined function.
        EXPECT_EQ(host.commands, std::vector<std::string>{"disconnect\n"}) << c.road;
        EXPECT_EQ(lua_gettop(vm.L), 0) << c.road;
    }
    clear();
    EXPECT_EQ(VM_CallFunction("defined"), 1);
    // rawget reads the counter without going through the raising __index.
    EXPECT_EQ(VM_Execute(0, "assert(rawget(_G, 'calls') == 1)"), 1);
    EXPECT_EQ(host.console, "") << "a defined function is called as before";
}

// Without a raising __index a name that reads as nil is still an undefined
// function; an __index that supplies a function is honoured.
TEST_F(VmCall, GlobalsIndexThatAnswersIsFollowed) {
    // "virtual" is not stored in the globals table, so it can be found only through __index. For
    // other names the handler returns nil, which gives the ordinary nonfatal report.
    ASSERT_EQ(load("made = ''\n"
                   "setmetatable(_G, {__index = function(_, name)\n"
                   "  if name == 'virtual' then return function() made = made .. 'v' end end\n"
                   "end})\n"),
              1);
    EXPECT_EQ(VM_CallFunction("virtual"), 1);
    EXPECT_EQ(VM_CallFunction("absent"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: attempt to call an undefined function (absent)\n\n");
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(VM_Execute(0, "assert(made == 'v')"), 1);
    EXPECT_EQ(lua_gettop(vm.L), 0);
}

// A null name is handled as an empty one, so the report has nothing between its parentheses.
TEST_F(VmCall, NullFunctionNameIsAnUndefinedFunction) {
    EXPECT_EQ(VM_CallFunction(nullptr), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: attempt to call an undefined function ()\n\n");
}

TEST_F(VmCall, ReportStatusLeavesSuccessAlone) {
    lua_pushstring(vm.L, "untouched");
    // Status 0 means there is no error value, so whatever is on top of the stack belongs to
    // someone else and must stay.
    EXPECT_EQ(report_status(0, vm_severity::fatal), 0);
    EXPECT_EQ(lua_gettop(vm.L), 1);
    EXPECT_EQ(host.console, "");
    lua_pushnil(vm.L);
    // With a failing status the top value is the error and is popped, which leaves only
    // "untouched". The nil makes it a silent error: nothing is printed and no disconnect is sent
    // even at fatal severity, yet the status comes back unchanged.
    EXPECT_EQ(report_status(3, vm_severity::fatal), 3);
    EXPECT_EQ(lua_gettop(vm.L), 1);
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(VmCall, LongErrorMessagesAreCutInsideTheBuffer) {
    std::string long_message(5000, 'x');
    vm_error(vm_severity::nonfatal, "%s", long_message.c_str());
    // The limit applies to the formatted message alone: vm_error_size - 1 characters and a
    // terminator. The prefix and the newline are printed in addition to it.
    std::string expected = "*** VM ERROR: " + std::string(vm_error_size - 1, 'x') + "\n";
    EXPECT_EQ(host.console, expected);
}

// An index above 0 wraps the code so that `this` holds the entity while it runs and is nil
// afterwards. With 0 or -1 the code runs as given, which is why the `this` set under -1 is still
// there for the next call.
TEST_F(VmCall, ExecuteWrapsCodeForAnEntityIndex) {
    // A stand-in entity constructor records what it was given.
    ASSERT_EQ(load("function entity(i) made = i return 'E' .. i end\n"
                   "function f(e) seen = e end\n"),
              1);
    EXPECT_EQ(VM_Execute(7, "f(this)"), 1);
    EXPECT_STREQ(vm.execute_buffer, "this = entity(7);\nf(this)\nthis = nil;\n");
    EXPECT_EQ(VM_Execute(0, "assert(made == 7 and seen == 'E7' and this == nil)"), 1);
    EXPECT_STREQ(vm.execute_buffer, "assert(made == 7 and seen == 'E7' and this == nil)");
    EXPECT_EQ(VM_Execute(-1, "this = 'kept'"), 1);
    EXPECT_EQ(VM_Execute(0, "assert(this == 'kept')"), 1);
    EXPECT_EQ(host.console, "");
    EXPECT_EQ(lua_gettop(vm.L), 0);
}

// A failure prints two reports, first the whole chunk as it was run, wrapping included, and then
// Lua's own message. Only one disconnect goes with the pair.
TEST_F(VmCall, ExecuteErrorsPrintTheChunkAndTheLuaMessage) {
    ASSERT_EQ(load("function entity(i) return i end\n"), 1);
    EXPECT_EQ(VM_Execute(3, "error('bad', 0)"), 1);
    EXPECT_EQ(host.console,
              "*** VM ERROR: failed to load code for execution (\"this = entity(3);\nerror('bad', 0)\nthis = nil;\n\")\n\n"
              "*** VM ERROR: bad\n");
    ASSERT_EQ(host.commands.size(), 1u);
    // The error ends the chunk before its last line, `this = nil;`, so the entity stays in the
    // global.
    EXPECT_EQ(VM_Execute(0, "assert(this == 3)"), 1) << "an error leaves this set";
    clear();
    EXPECT_EQ(VM_Execute(0, "x = = 1"), 1);
    // Code that does not compile is reported in the same way as code that fails while running. The
    // match stops after the line number, so the wording of Lua's syntax error is left open.
    EXPECT_NE(host.console.find("*** VM ERROR: failed to load code for execution (\"x = = 1\")\n\n*** VM ERROR: [string \"x = = 1\"]:1:"),
              std::string::npos)
        << host.console;
    EXPECT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(lua_gettop(vm.L), 0);
}

TEST_F(VmCall, ExecuteCutsCodeThatWouldOverflowTheBuffer) {
    ASSERT_EQ(load("function entity(i) return i end\n"), 1);
    // A long comment the size of the buffer: the cut keeps the suffix.
    std::string code = "x = 1 --" + std::string(3 * vm_execute_size, 'c');
    // The cut falls inside the comment, so the code stays valid. The suffix starts with a newline,
    // which ends the comment and lets `this = nil;` run.
    EXPECT_EQ(VM_Execute(5, code.c_str()), 1);
    size_t length = std::strlen(vm.execute_buffer);
    EXPECT_EQ(length, static_cast<size_t>(vm_execute_size - 1));
    // 13 is the length of the suffix with both of its newlines, so the buffer is full and still
    // ends in the complete suffix.
    EXPECT_STREQ(vm.execute_buffer + length - 13, "\nthis = nil;\n");
    EXPECT_EQ(host.console, "");
    EXPECT_EQ(VM_Execute(0, nullptr), 1) << "null code runs as empty code";
}

TEST_F(VmCall, PeriodicTimerNeedsTimeStrictlyPastItsInterval) {
    ASSERT_EQ(load("runs = 0\nfunction tick() runs = runs + 1 end\n"), 1);
    std::strcpy(vm.periodic_name, "tick");
    vm.periodic_interval = 1.0f;
    vm.periodic_last = 10.0f;
    host.globals.time = 11.0f;
    EXPECT_EQ(VM_Think(), 1);
    EXPECT_EQ(vm.periodic_last, 10.0f) << "equal is not enough";
    host.globals.time = 11.01f;
    EXPECT_EQ(VM_Think(), 1);
    // The last fire time becomes the current time, not the old one plus the interval, so a late
    // think moves the following ones too.
    EXPECT_EQ(vm.periodic_last, 11.01f);
    EXPECT_EQ(VM_Execute(0, "assert(runs == 1)"), 1);
    EXPECT_EQ(host.console, "");
}

// The load leaves the interval at 1.0. At 50.0 only 0.5 has passed since 49.5, so tick would not
// be due; calling initstate sets the last time to 0 and the same think then runs it.
TEST_F(VmCall, InitStateInAnyCaseRestartsThePeriodicTimer) {
    ASSERT_EQ(load("runs = 0\nfunction tick() runs = runs + 1 end\nfunction initstate() end\n"), 1);
    std::strcpy(vm.periodic_name, "tick");
    vm.periodic_last = 49.5f;
    host.globals.time = 50.0f;
    EXPECT_EQ(VM_CallFunction("initstate"), 1);
    EXPECT_EQ(vm.periodic_last, 0.0f);
    EXPECT_EQ(VM_Think(), 1);
    EXPECT_EQ(VM_Execute(0, "assert(runs == 1)"), 1);
    EXPECT_EQ(host.console, "");
}

// None of these functions exist in the script, so the restart depends on the name asked for and
// not on a successful call. The whole name must match: shorter, longer and padded ones do not
// count. The byte \xC9 differs from 'I' (0x49) in its top bit, which ignoring case must not hide.
TEST_F(VmCall, OnlyInitStateInSomeCaseRestartsThePeriodicTimer) {
    ASSERT_EQ(load("x = 1\n"), 1);
    struct Case {
        const char *name;
        bool restarts;
    } cases[] = {
        {"InitState", true},  {"INITSTATE", true},  {"iNiTsTaTe", true},   {"InitStat", false},
        {"InitStateX", false}, {"Init_State", false}, {"InitState ", false}, {"\xC9nitState", false},
        {"", false},
    };
    for (const Case &c : cases) {
        // Set again for each row, as a matching name before it leaves 0 behind.
        vm.periodic_last = 7.0f;
        EXPECT_EQ(VM_CallFunction(c.name), 1);
        EXPECT_EQ(vm.periodic_last, c.restarts ? 0.0f : 7.0f) << c.name;
    }
}

// The values set first all differ from what a load leaves, which is no periodic name, an interval
// of 1.0 and a last fire time of 0.
TEST_F(VmCall, LoadingResetsThePeriodicTimer) {
    std::strcpy(vm.periodic_name, "tick");
    vm.periodic_interval = 5.0f;
    vm.periodic_last = 3.0f;
    EXPECT_EQ(load("x = 1\n"), 1);
    EXPECT_STREQ(vm.periodic_name, "");
    EXPECT_EQ(vm.periodic_interval, 1.0f);
    EXPECT_EQ(vm.periodic_last, 0.0f);
}

} // namespace
