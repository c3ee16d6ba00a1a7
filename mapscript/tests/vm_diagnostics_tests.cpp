// vm_diagnostics_tests.cpp - call stacks on script errors (ms_traceback) and
// the runaway-script guard (ms_script_budget_ms).
#include "fake_host.h"

#include "vm/vm_guard.h"
#include "vm/vm_memory.h"
#include "vm/vm_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

extern "C" {
#include <lua.h>
}

namespace {

// The host's console variables the VM reads.
std::map<std::string, ms_cvar> host_variables;

ms_cvar *host_cvar_get(const char *name) {
    auto found = host_variables.find(name);
    return found == host_variables.end() ? nullptr : &found->second;
}

class VmDiagnostics : public VmTest {
protected:
    void SetUp() override {
        host_variables.clear();
        host.table.cvar_get = host_cvar_get;
        VmTest::SetUp();
    }
    // Sets a host variable; it counts from the next script load.
    void set_variable(const char *name, float value) {
        ms_cvar &variable = host_variables[name];
        variable.name = name;
        variable.value = value;
    }
};

const char *const three_deep =
    "function c() error('boom') end\n"
    "function b() c() end\n"
    "function a() b() end\n";

TEST_F(VmDiagnostics, WithoutTracebackTheErrorLineIsAlone) {
    ASSERT_EQ(load(three_deep), 1);
    EXPECT_EQ(VM_CallFunction("a"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: test:1: boom\n");
}

TEST_F(VmDiagnostics, TracebackPrintsEveryFrameOfAnErrorThreeCallsDeep) {
    set_variable("ms_traceback", 1);
    ASSERT_EQ(load(three_deep), 1);
    EXPECT_EQ(VM_CallFunction("a"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: test:1: boom\n"
                            "stack traceback:\n"
                            "\t[C]: in function 'error'\n"
                            "\ttest:1: in function 'c'\n"
                            "\ttest:2: in function 'b'\n"
                            "\ttest:3: in function <test:3>\n");
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], "disconnect\n");
}

TEST_F(VmDiagnostics, TracebackCoversEveryWayIntoTheScript) {
    set_variable("ms_traceback", 1);
    ASSERT_EQ(load("function f() error('in f') end\nCallFunction('f', 1)\n"), 1);
    host.globals.time = 2.0f;
    EXPECT_EQ(VM_Think(), 1); // a timer
    EXPECT_NE(host.console.find("test:1: in function <test:1>"), std::string::npos) << host.console;
    clear();
    EXPECT_EQ(VM_Execute(0, "f()"), 1);
    EXPECT_NE(host.console.find("\ttest:1: in function 'f'\n\t[string \"f()\"]:1: in main chunk"),
              std::string::npos)
        << host.console;
    clear();
    EXPECT_EQ(load("\nerror('main')\n"), 1);
    EXPECT_NE(host.console.find("test:2: in main chunk"), std::string::npos) << host.console;
    clear();
    // Error values that are not text are reported as they always were.
    EXPECT_EQ(VM_Execute(0, "error(nil)"), 1);
    EXPECT_EQ(VM_Execute(0, "error({})"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: failed to load code for execution (\"error(nil)\")\n\n"
                            "*** VM ERROR: failed to load code for execution (\"error({})\")\n\n"
                            "*** VM ERROR: (error object is not a string)\n");
}

// Every way into script code, each running for ever; a short budget stops
// each one with a fatal error naming where it was.
TEST_F(VmDiagnostics, RunawayScriptIsStoppedWhereverItRuns) {
    set_variable("ms_script_budget_ms", 20);
    const char *script =
        "function spin() while true do end end\n"
        "function stubborn()\n"
        "  while true do pcall(function() while true do end end) end\n"
        "end\n"
        "function in_coroutine() coroutine.wrap(function() spin() end)() end\n"
        "function later() CallFunction('spin', 1) end\n";
    ASSERT_EQ(load(script), 1);
    struct Case {
        const char *what;
        std::function<void()> run;
        const char *where;
    } cases[] = {
        {"called by name", [] { VM_CallFunction("spin"); }, "test:1: function 'spin'"},
        {"script's own pcall", [] { VM_CallFunction("stubborn"); }, "test:3: function 'stubborn'"},
        {"coroutine", [] { VM_CallFunction("in_coroutine"); }, "test:1: function 'spin'"},
        {"executed code", [] { VM_Execute(0, "while true do end"); }, "[string \"while true do end\"]:1: main chunk"},
        {"timer", [this] {
             VM_CallFunction("later");
             host.globals.time += 2.0f;
             VM_Think();
         }, "test:1: function 'spin'"},
        {"delayed firing's use function", [this] {
             host.on_fire = [] { VM_Execute(0, "spin()"); };
             VM_Execute(1, "FireTargetsDelayed('door', this, 0, 0.5)");
             host.globals.time += 1.0f;
             VM_Think();
             host.on_fire = nullptr;
         }, "test:1: function 'spin'"},
    };
    for (const Case &c : cases) {
        clear();
        c.run();
        EXPECT_NE(host.console.find(std::string(c.where) + " ran longer than 20 ms and was stopped\n"),
                  std::string::npos)
            << c.what << ": " << host.console;
        EXPECT_FALSE(host.commands.empty()) << c.what;
        // The next entry has its own budget.
        clear();
        EXPECT_EQ(VM_Execute(0, "ok = true"), 1);
        EXPECT_EQ(host.console, "") << c.what;
    }
}

TEST_F(VmDiagnostics, RunawayMainBodyEndsTheLevel) {
    set_variable("ms_script_budget_ms", 20);
    EXPECT_EQ(load("x = 1\nwhile true do x = x + 1 end\n"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: test:2: main chunk ran longer than 20 ms and was stopped\n");
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], "disconnect\n");
}

// Code Lua runs with hooks off, and library functions that run no VM
// instructions: each would run for hours unstopped; the stop reaches them.
TEST_F(VmDiagnostics, StopIsSureWhereHooksAreOffAndInsideLibraryFunctions) {
    set_variable("ms_script_budget_ms", 20);
    const char *script =
        "function spin() while true do end end\n"
        "function handler_spins()\n"
        "  xpcall(spin, function(e) while true do end end)\n"
        "end\n"
        "function handler_retries()\n"
        "  while true do xpcall(spin, function(e) return e end) end\n"
        "end\n"
        "function backtracks(f, ...)\n"
        "  return f(string.rep('a', 40), string.rep('a*', 12) .. 'b', ...)\n"
        "end\n"
        "function iterates() for x in string.gmatch(string.rep('a', 40), string.rep('a*', 12) .. 'b') do end end\n"
        "function repeats() while true do local s = string.rep('', 2000000000) .. string.rep('x', 1000000) end end\n"
        "function balances() return string.find(string.rep('(', 100000), '%b()') end\n";
    ASSERT_EQ(load(script), 1);
    struct Case {
        const char *what;
        const char *code;
        const char *where;
    } cases[] = {
        {"xpcall handler", "handler_spins()", "test:1: function <test:1>"},
        {"xpcall handler in executed code", "xpcall(spin, function() while true do end end)",
         "test:1: function <test:1>"},
        {"xpcall retried", "handler_retries()", "test:1: function <test:1>"},
        {"string.find", "backtracks(string.find)", "test:9: function 'backtracks'"},
        {"string.match", "backtracks(string.match)", "test:9: function 'backtracks'"},
        {"string.gsub", "backtracks(string.gsub, '')", "test:9: function 'backtracks'"},
        {"string.gmatch", "iterates()", "test:11: function 'iterates'"},
        {"string method", "local s = string.rep('a', 40); s:find(string.rep('a*', 12) .. 'b')",
         "]:1: main chunk"},
        {"string.rep", "repeats()", "test:12: function 'repeats'"},
        {"unbalanced %b", "while true do balances() end", "function 'balances'"},
    };
    for (const Case &c : cases) {
        clear();
        EXPECT_EQ(VM_Execute(0, c.code), 1);
        EXPECT_NE(host.console.find(std::string(c.where) + " ran longer than 20 ms and was stopped\n"),
                  std::string::npos)
            << c.what << ": " << host.console;
        EXPECT_FALSE(host.commands.empty()) << c.what;
    }
}

// In the main body too; and a __gc metamethod, which Lua runs with hooks
// off, cannot be had: the base library's newproxy is not there.
TEST_F(VmDiagnostics, StopIsSureInTheMainBodyAndNoFinalizerCanRun) {
    set_variable("ms_script_budget_ms", 20);
    EXPECT_EQ(load("xpcall(function() while true do end end, function(e) while true do end end)\n"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: test:1: function <test:1> ran longer than 20 ms and was stopped\n");
    clear();
    EXPECT_EQ(load("local p = newproxy(true)\n"
                   "getmetatable(p).__gc = function() while true do end end\n"
                   "p = nil collectgarbage()\n"),
              1);
    EXPECT_NE(host.console.find("attempt to call global 'newproxy' (a nil value)"), std::string::npos)
        << host.console;
}

// A coroutine made while the guard was off runs under it once it is on;
// after a stop no coroutine runs again in that entry. Large copies, on any
// thread, read the clock.
TEST_F(VmDiagnostics, CoroutinesRunUnderTheGuardOfTheirResumer) {
    set_variable("ms_script_budget_ms", 0);
    ASSERT_EQ(load("co = coroutine.create(function() while true do end end)\n"
                   "wrapped = coroutine.wrap(function() while true do end end)\n"
                   "big = string.rep('x', 5e7)\n"
                   "copier = coroutine.wrap(function() while true do local t = big .. 'y' end end)\n"
                   "function copy() while true do local t = big .. 'y' end end\n"
                   "numbers = {} for i = 1, 1e6 do numbers[i] = (i * 7919) % 1e6 end\n"
                   "function sorts() while true do table.sort(numbers) end end\n"),
              1);
    set_variable("ms_script_budget_ms", 20);
    ASSERT_EQ(load("x = 1\n"), 1);
    EXPECT_EQ(VM_Execute(0, "coroutine.resume(co)"), 1);
    EXPECT_NE(host.console.find(" ran longer than 20 ms and was stopped"), std::string::npos) << host.console;
    clear();
    EXPECT_EQ(VM_Execute(0, "wrapped()"), 1);
    EXPECT_NE(host.console.find(" ran longer than 20 ms and was stopped"), std::string::npos) << host.console;
    // Each step copies 50 MB: thousands would pass between two readings of
    // the clock by instruction count alone. The allocator reads it for them,
    // in a coroutine too.
    clear();
    EXPECT_EQ(VM_Execute(0, "copy()"), 1);
    EXPECT_NE(host.console.find("test:5: function 'copy' ran longer than 20 ms and was stopped"), std::string::npos)
        << host.console;
    // Sorting a million numbers runs no VM instruction either.
    clear();
    EXPECT_EQ(VM_Execute(0, "sorts()"), 1);
    EXPECT_NE(host.console.find("test:7: function 'sorts' ran longer than 20 ms and was stopped"), std::string::npos)
        << host.console;
    clear();
    EXPECT_EQ(VM_Execute(0, "copier()"), 1);
    EXPECT_NE(host.console.find("test:4: function <test:4> ran longer than 20 ms and was stopped"), std::string::npos)
        << host.console;
    // The coroutines behave as Lua's otherwise (and table.sort too), with
    // the guard off so that a slow machine cannot stop the checks.
    set_variable("ms_script_budget_ms", 0);
    clear();
    EXPECT_EQ(VM_Execute(0, "local f = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) error('x' .. b) end)\n"
                            "assert(f(1) == 2)\n"
                            "local ok, e = pcall(f, 5)\n"
                            "assert(not ok and e:find('x5'), e)\n"
                            "assert(not pcall(coroutine.wrap, print))\n"
                            "local t = {5, 3, 1, 4, 2} table.sort(t) assert(table.concat(t) == '12345')\n"
                            "table.sort(t, function(a, b) return a > b end) assert(table.concat(t) == '54321')\n"
                            "local w = {'b', 'a', 'c'} table.sort(w) assert(table.concat(w) == 'abc')\n"
                            "local big = {} for i = 1, 100 do big[i] = i % 7 end\n"
                            "local ok, e = pcall(table.sort, big, function() return true end)\n"
                            "assert(not ok and e:find('invalid order function for sorting'), e)\n"
                            "local ok2, e2 = pcall(table.sort, {}, 1)\n"
                            "assert(e2 == \"bad argument #2 to '?' (function expected, got number)\", e2)\n"
                            "local dead = coroutine.create(function() end) coroutine.resume(dead)\n"
                            "assert(select(2, coroutine.resume(dead)) == 'cannot resume dead coroutine')\n"),
              1);
    EXPECT_EQ(host.console, "");
}

// A script that builds without end meets the memory budget: an ordinary
// "not enough memory" error that ends the level, its garbage given back,
// and the VM usable after it, also while the script's globals hold most of
// the budget.
TEST_F(VmDiagnostics, MemoryBudgetStopsAScriptThatGrowsWithoutEnd) {
    set_variable("ms_script_budget_ms", 3000);
    set_variable("ms_script_memory_mb", 16);
    EXPECT_EQ(load("local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1e6) .. i end\n"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: not enough memory\n");
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], "disconnect\n");
    EXPECT_LT(vm_memory_in_use(), size_t{2} << 20) << "the table was collected";

    clear();
    EXPECT_EQ(VM_Execute(0, "kept = {} for i = 1, 1e9 do kept[i] = string.rep('y', 1e5) .. i end"), 1);
    EXPECT_NE(host.console.find("not enough memory"), std::string::npos) << host.console;
    EXPECT_GT(vm_memory_in_use(), size_t{8} << 20) << "the global still holds it";
    clear();
    EXPECT_EQ(VM_CallFunction("no_such_function_anywhere"), 1);
    EXPECT_EQ(host.console, "*** VM ERROR: attempt to call an undefined function (no_such_function_anywhere)\n\n");
    clear();
    EXPECT_EQ(VM_Execute(0, "kept = nil collectgarbage()"), 1);
    EXPECT_EQ(host.console, "");
    EXPECT_LT(vm_memory_in_use(), size_t{2} << 20);

    // 0: no budget.
    set_variable("ms_script_memory_mb", 0);
    EXPECT_EQ(VM_Execute(0, "local t = {} for i = 1, 24 do t[i] = string.rep('z', 1e6) .. i end"), 1);
    EXPECT_EQ(host.console, "");
}

// The VM keeps the budget it converted and whether its hook is set; neither
// may go stale: a value the host changes counts from the next call without a
// load, and a state made anew (the library loaded again) is guarded again.
TEST_F(VmDiagnostics, GuardFollowsItsVariableBetweenCallsAndOnANewState) {
    const char *script = "function spin() while true do end end\n"
                         "function idle() end\n";
    set_variable("ms_script_budget_ms", 0);
    ASSERT_EQ(load(script), 1);
    EXPECT_EQ(VM_CallFunction("idle"), 1);
    set_variable("ms_script_budget_ms", 20);
    EXPECT_EQ(VM_CallFunction("idle"), 1);
    EXPECT_EQ(VM_CallFunction("spin"), 1);
    EXPECT_NE(host.console.find("test:1: function 'spin' ran longer than 20 ms and was stopped"), std::string::npos)
        << host.console;

    vm_process_detach();
    vm_process_attach();
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
    clear();
    ASSERT_EQ(load(script), 1);
    EXPECT_EQ(VM_CallFunction("idle"), 1);
    EXPECT_EQ(lua_gethook(vm.L), nullptr) << "no hook while the budget lasts";
    EXPECT_EQ(VM_CallFunction("spin"), 1);
    EXPECT_NE(host.console.find("test:1: function 'spin' ran longer than 20 ms and was stopped"), std::string::npos)
        << host.console;
}

// A host call that blocks is out of the guard's reach: the stop comes at
// the script's first instruction after it returns. With the budget at 0
// nothing is timed: the same call, held past the old budget, stops nothing.
TEST_F(VmDiagnostics, BudgetZeroTakesTheGuardAway) {
    set_variable("ms_script_budget_ms", 20);
    ASSERT_EQ(load("function slow() FireTargets('slow', entity(2), 1) for i = 1, 10 do end end\n"), 1);
    // Waits for the watchdog rather than for a time: a loaded machine may
    // wake it late, never early.
    host.on_fire = [] {
        while (!vm_guard_stopped())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    EXPECT_EQ(VM_CallFunction("slow"), 1);
    EXPECT_NE(host.console.find("test:1: function 'slow' ran longer than 20 ms and was stopped"), std::string::npos)
        << host.console;

    clear();
    set_variable("ms_script_budget_ms", 0);
    host.on_fire = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    EXPECT_EQ(VM_CallFunction("slow"), 1);
    EXPECT_EQ(host.console, "");
}

} // namespace
