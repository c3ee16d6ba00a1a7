// vm_guard_tests.cpp - the runaway guard keeps its budget by the clock:
// single instructions and library calls that each work for milliseconds,
// host calls that block, and a server frame of many short entries are all
// stopped. No case waits for a time: each loops without end, or blocks
// until the watchdog has fired, so a loaded machine makes a stop late, never
// missing.
#include "fake_host.h"

#include "vm/vm_guard.h"
#include "vm/vm_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

std::map<std::string, ms_cvar> host_variables;

ms_cvar *host_cvar_get(const char *name) {
    auto found = host_variables.find(name);
    return found == host_variables.end() ? nullptr : &found->second;
}

class RunawayGuard : public VmTest {
protected:
    void SetUp() override {
        host_variables.clear();
        host.table.cvar_get = host_cvar_get;
        VmTest::SetUp();
    }
    void set_budget(float ms) {
        ms_cvar &variable = host_variables["ms_script_budget_ms"];
        variable.name = "ms_script_budget_ms";
        variable.value = ms;
    }
};

// Each loop step costs milliseconds in one VM instruction or one library
// call, on data built beforehand with the guard off; the data goes again
// after each case, so the memory budget holds one case at a time.
TEST_F(RunawayGuard, ExpensiveInstructionsAndLibraryCallsAreStopped) {
    struct Case {
        const char *what;
        const char *setup;
        const char *loop;
    } cases[] = {
        {"concatenation into an interned string", "data = string.rep('x', 5e7) keep = data .. 'y'",
         "while true do local t = data .. 'y' end"},
        {"comparison of two long strings", "data = {string.rep('a', 3e7) .. 'a', string.rep('a', 3e7) .. 'b'}",
         "while true do local less = data[1] < data[2] end"},
        {"equal-length string compare through a table key",
         "data = {string.rep('k', 3e7) .. '1'} data[2] = string.rep('k', 3e7) .. '2'",
         "while true do local t = {} t[data[1]] = 1 end"},
        {"compiling a long comment", "data = '--' .. string.rep('c', 4e7)",
         "while true do loadstring(data) end"},
        {"shifting a long array", "data = {} for i = 1, 4e6 do data[i] = i end",
         "while true do table.insert(data, 1, 0) table.remove(data, 1) end"},
        {"tonumber of a long numeral", "data = string.rep(' ', 4e7) .. '1'",
         "while true do local n = tonumber(data) end"},
        {"table.concat of a long array", "data = {} for i = 1, 2e6 do data[i] = 'ab' end",
         "while true do local s = table.concat(data) end"},
        {"table.maxn of a long array", "data = {} for i = 1, 4e6 do data[i] = i end",
         "while true do local n = table.maxn(data) end"},
        {"reversing a long string", "data = string.rep('ab', 2e7)",
         "while true do local r = data:reverse() end"},
        {"upper-casing a long string", "data = string.rep('ab', 2e7)",
         "while true do local r = data:upper() end"},
        {"sorting a long array", "data = {} for i = 1, 1e6 do data[i] = (i * 7919) % 1e6 end",
         "while true do table.sort(data) end"},
    };
    for (const Case &c : cases) {
        set_budget(0);
        ASSERT_EQ(load(std::string(c.setup) + "\n"), 1) << c.what;
        ASSERT_EQ(host.console, "") << c.what;
        set_budget(20);
        EXPECT_EQ(VM_Execute(0, c.loop), 1);
        EXPECT_NE(host.console.find(" ran longer than 20 ms and was stopped\n"), std::string::npos)
            << c.what << ": " << host.console;
        set_budget(0);
        EXPECT_EQ(VM_Execute(0, "data = nil keep = nil collectgarbage()"), 1);
        clear();
    }
}

// Printing is a host call that copies its text: a loop of long lines.
TEST_F(RunawayGuard, PrintingLongLinesIsStopped) {
    set_budget(0);
    ASSERT_EQ(load("line = string.rep('p', 8e6)\n"), 1);
    set_budget(20);
    for (const char *loop : {"while true do ConPrint(line) end", "while true do print(line) end"}) {
        clear();
        EXPECT_EQ(VM_Execute(0, loop), 1);
        EXPECT_NE(host.console.find(" ran longer than 20 ms and was stopped\n"), std::string::npos) << loop;
    }
}

// The host's compiler runs no guard, and a long chain of elseif makes the
// parser's work grow with the square of the text: the level's text is
// parsed under the guard first, and a script the guard stops there does not
// load.
TEST_F(RunawayGuard, ALevelWhoseParseGrowsWithoutBoundIsRefused) {
    set_budget(20);
    std::string chain = "local x = 1\nif x == 0 then\n";
    for (int i = 0; i < 100000; ++i)
        chain += "elseif x == 1 then\n";
    chain += "end\nloaded = true\n";
    EXPECT_EQ(load(chain), 0);
    EXPECT_NE(host.console.find("*** VM ERROR: cannot compile script \"test\"\n"), std::string::npos) << host.console;
    EXPECT_NE(host.console.find("ran longer than 20 ms and was stopped"), std::string::npos) << host.console;
    clear();
    EXPECT_EQ(load("loaded = true\n"), 1);
    EXPECT_EQ(host.console, "");
}

// In a coroutine too, and in one resumed from another: the watchdog finds
// the thread that runs.
TEST_F(RunawayGuard, CoroutinesAreStoppedWhereverTheyRun) {
    set_budget(0);
    ASSERT_EQ(load("big = string.rep('x', 5e7) keep = big .. 'y'\n"
                   "inner = coroutine.wrap(function() while true do local t = big .. 'y' end end)\n"
                   "outer = coroutine.wrap(function() inner() end)\n"
                   "spinner = coroutine.create(function() while true do coroutine.yield() end end)\n"),
              1);
    set_budget(20);
    EXPECT_EQ(VM_Execute(0, "outer()"), 1);
    EXPECT_NE(host.console.find(" ran longer than 20 ms and was stopped\n"), std::string::npos) << host.console;
    clear();
    // Switching back and forth between two threads, many times a millisecond.
    EXPECT_EQ(VM_Execute(0, "while true do coroutine.resume(spinner) end"), 1);
    EXPECT_NE(host.console.find(" ran longer than 20 ms and was stopped\n"), std::string::npos) << host.console;
}

// Many entries of one server frame share its budget: 200 timers due in one
// think, each of them short (a host call of some milliseconds), make one
// stop, and the frame's remaining timers run nothing. The level sees one
// error and one disconnect.
TEST_F(RunawayGuard, OneFrameSharesOneBudget) {
    set_budget(0); // the timers are made unguarded: a loaded machine may hold a thread for milliseconds
    ASSERT_EQ(load("spins = 0\n"
                   "function Spin() spins = spins + 1 FireTargets('spin', entity(2), 1) end\n"
                   "for i = 1, 200 do CallFunction('Spin', 0.05) end\n"),
              1);
    set_budget(20);
    int calls = 0;
    host.on_fire = [&calls] {
        // Each call stands in for a few milliseconds of work; from the
        // 100th on, the call waits for the watchdog, which must have fired
        // by then (100 calls are far past 20 ms).
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (++calls >= 100)
            while (!vm_guard_stopped())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    host.globals.time += 1.0f;
    EXPECT_EQ(VM_Think(), 1);
    EXPECT_LE(calls, 100);
    const std::string stop = " ran longer than 20 ms and was stopped\n";
    size_t first = host.console.find(stop);
    ASSERT_NE(first, std::string::npos) << host.console;
    EXPECT_EQ(host.console.find(stop, first + 1), std::string::npos) << "one stop: " << host.console;
    EXPECT_EQ(host.commands, std::vector<std::string>{"disconnect\n"});
    // The next frame is a frame of its own.
    clear();
    EXPECT_EQ(VM_Execute(0, "assert(spins <= 100)"), 1);
    EXPECT_EQ(host.console, "");
}

// Two clients of the event hooks, counting the calls they are handed. Any
// other event (the count event of a stop) goes to the guard, as a client's
// hook must hand it on.
int first_client_calls = 0, second_client_calls = 0;
template <int *calls>
void counting_client(lua_State *L, lua_Debug *ar) {
    if (ar->event == LUA_HOOKCALL)
        ++*calls;
    else if (ar->event != LUA_HOOKRET && ar->event != LUA_HOOKTAILRET)
        vm_guard_other_event(L, ar);
}

// A lone client's hook is Lua's own, with two the guard hands each its
// events; either way every client sees every call, a runaway with them set
// is stopped, and once all are off no hook is left.
TEST_F(RunawayGuard, EventClientsSeeTheirEventsAndTheStopStillComes) {
    struct Case {
        const char *what;
        bool first, second;
    } cases[] = {{"the first alone", true, false}, {"the second alone", false, true}, {"both", true, true}};
    lua_Hook first = counting_client<&first_client_calls>;
    lua_Hook second = counting_client<&second_client_calls>;
    set_budget(0);
    ASSERT_EQ(load("\n"), 1); // the host's variables are found at a load
    for (const Case &c : cases) {
        set_budget(0);
        first_client_calls = second_client_calls = 0;
        vm_guard_set_event_hook(vm_hook_debugger, c.first ? first : nullptr, LUA_MASKCALL | LUA_MASKRET);
        vm_guard_set_event_hook(vm_hook_profiler, c.second ? second : nullptr, LUA_MASKCALL | LUA_MASKRET);
        if (c.first != c.second) {
            EXPECT_EQ(lua_gethook(vm.L), c.first ? first : second) << c.what;
        }
        EXPECT_EQ(VM_Execute(0, "local function f() end for i = 1, 10 do f() end"), 1) << c.what;
        // Ten calls of f at least; none for a client that is off.
        EXPECT_TRUE(c.first ? first_client_calls >= 10 : first_client_calls == 0) << c.what << ": " << first_client_calls;
        EXPECT_TRUE(c.second ? second_client_calls >= 10 : second_client_calls == 0)
            << c.what << ": " << second_client_calls;
        set_budget(20);
        EXPECT_EQ(VM_Execute(0, "local function f() end while true do f() end"), 1) << c.what;
        EXPECT_NE(host.console.find(" ran longer than 20 ms and was stopped\n"), std::string::npos)
            << c.what << ": " << host.console;
        clear();
        vm_guard_set_event_hook(vm_hook_debugger, nullptr, 0);
        vm_guard_set_event_hook(vm_hook_profiler, nullptr, 0);
        EXPECT_EQ(lua_gethook(vm.L), nullptr) << c.what;
    }
}

} // namespace

namespace {

// What a chunk returns, as text: each result's type and value.
std::string results_of(lua_State *L, int base) {
    std::string text;
    for (int i = base + 1; i <= lua_gettop(L); ++i) {
        text += luaL_typename(L, i);
        text += ':';
        if (lua_isstring(L, i) || lua_isboolean(L, i))
            text += lua_isboolean(L, i) ? (lua_toboolean(L, i) ? "true" : "false") : lua_tostring(L, i);
        text += ' ';
    }
    return text;
}

// The chunk's results on a bare Lua state with Lua's own xpcall.
std::string on_bare_lua(const char *chunk) {
    lua_State *L = luaL_newstate();
    luaopen_base(L);
    lua_settop(L, 0);
    std::string text = luaL_dostring(L, chunk) == 0 ? results_of(L, 0) : std::string("failed: ") + lua_tostring(L, -1);
    lua_close(L);
    return text;
}

// xpcall's handler runs after the failed call unwound; what a script sees
// of it is what Lua's own xpcall gives.
TEST_F(RunawayGuard, XpcallGivesWhatLuasGives) {
    const char *chunks[] = {
        "return xpcall(function() return 1, 2, 3 end, print)",
        "return xpcall(function() error('boom', 0) end, function(e) return 'handled ' .. e, 'dropped' end)",
        "return xpcall(function() error({}) end, function(e) return type(e) end)",
        "return xpcall(function() local x = nil; return x.y end, function(e) return e end)",
        "return xpcall(function() error('boom') end, 'not a function')",
        "return xpcall(function() error('boom') end, function(e) error('again') end)",
        "local n = 0 return xpcall(function() error('boom') end,\n"
        "  function(e) n = n + 1 if n < 3 then error('try ' .. n, 0) end return e .. ' after ' .. n end)",
        "return xpcall(function() return end, function() end)",
        "return pcall(xpcall, function() end)",
        "return xpcall(xpcall, function(e) return 'outer ' .. tostring(e) end, function() error('inner', 0) end)",
        "return xpcall(function() return xpcall(function() error('in', 0) end, function(e) return 'h2 ' .. e end) end,\n"
        "  function(e) return 'h1 ' .. e end)",
    };
    set_budget(0);
    for (const char *chunk : chunks) {
        lua_State *L = vm.L;
        int base = lua_gettop(L);
        std::string ours;
        if (luaL_loadstring(L, chunk) == 0 && lua_pcall(L, 0, LUA_MULTRET, 0) == 0)
            ours = results_of(L, base);
        else
            ours = std::string("failed: ") + lua_tostring(L, -1);
        lua_settop(L, base);
        EXPECT_EQ(ours, on_bare_lua(chunk)) << chunk;
    }
}

} // namespace
