// debug_requests_tests.cpp - the debugger's requests that change or report
// on a paused script (setVariable, exceptionInfo), logpoints, breakpoints
// refused with their reason, the names on the stack, and which functions get
// line events; each through the tests' protocol client over a real loopback
// connection to the plug-in's port.
//
// The test thread is the editor and, between stops, the host's frames; a
// script that is to stop runs on a second thread (the server's), which
// serves the editor while it stands. Every wait is bounded; no check
// depends on how long anything took.
#include "../api_test_host.h"

#include "dap_client.h"
#include "os/tcp_socket.h"

#include <functional>
#include <string>
#include <thread>

namespace {

using dap_test::DapClient;
using nlohmann::json;

const char *const token = "requests-token";

// Thinks an answer may take: the plug-in answers at the first one, so
// running out means it does not answer.
constexpr int max_thinks = 200;
constexpr int poll_ms = 10;

uint16_t free_port() {
    std::string error;
    os::TcpSocket probe = os::tcp_listen_loopback(0, error);
    uint16_t port = probe == os::tcp_none ? 0 : os::tcp_local_port(probe);
    os::tcp_close(probe);
    return port;
}

// What the line mask was inside the last call of line_mask() from a script.
int seen_line_mask = -1;

int line_mask(lua_State *L) {
    seen_line_mask = lua_gethookmask(L) & LUA_MASKLINE;
    return 0;
}

class DebugRequests : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        port = free_port();
        ASSERT_NE(port, 0);
        world.add_host_cvar("ms_debug_token", token, 0);
        world.add_host_cvar("ms_debug_port", std::to_string(port).c_str(), port);
        ms_entity_vars &v = entity(3)->vars;
        v.classname = world.alloc("func_door");
        v.health = 75.5f;
    }
    void TearDown() override {
        editor.close();
        if (server.joinable())
            server.join();
        ApiTest::TearDown();
    }

    // A request answered while no script runs: the host's frames serve it.
    json exchange(const std::string &command, const json &arguments = json::object()) {
        std::int64_t seq = editor.send_request(command, arguments);
        for (int think = 0; think < max_thinks; ++think) {
            VM_Think();
            json answer = editor.wait_response_to(seq, poll_ms);
            if (!answer.is_null())
                return answer;
        }
        return nullptr;
    }

    // Connects and attaches; `breakpoints` by file: (line, extra fields).
    void attach(const std::map<std::string, json> &breakpoints = {}) {
        VM_Think(); // the port opens
        std::string error;
        ASSERT_TRUE(editor.connect(port, error)) << error;
        ASSERT_TRUE(exchange("initialize", {{"adapterID", "test"}})["success"].get<bool>());
        ASSERT_TRUE(exchange("attach", {{"token", token}})["success"].get<bool>());
        for (const auto &[path, lines] : breakpoints)
            set_answers[path] = exchange("setBreakpoints", {{"source", {{"path", path}}}, {"breakpoints", lines}});
        ASSERT_TRUE(exchange("configurationDone")["success"].get<bool>());
    }

    // Runs `work` on the server thread (a stop holds that one).
    void run_server(std::function<void()> work) { server = std::thread(std::move(work)); }
    void wait_server() { server.join(); }

    // Paused: the requests are served by the stopped script.
    json request(const std::string &command, const json &arguments = json::object()) {
        return editor.request(command, arguments);
    }
    json stopped() { return editor.wait_event("stopped"); }
    void resume() {
        request("continue", {{"threadId", 1}});
        wait_server();
    }

    // The variables behind a reference, by name.
    std::map<std::string, json> variables(int reference) {
        std::map<std::string, json> out;
        json r = request("variables", {{"variablesReference", reference}});
        if (r.is_object() && r["success"].get<bool>())
            for (const json &v : r["body"]["variables"])
                out[v["name"].get<std::string>()] = v;
        return out;
    }
    // "Locals" names a scope of the top frame, "Locals/e" the value e in it.
    int reference(const std::string &path) {
        size_t slash = path.find('/');
        std::string scope = path.substr(0, slash);
        json r = request("scopes", {{"frameId", 0}});
        int ref = 0;
        if (r.is_object() && r["success"].get<bool>())
            for (const json &s : r["body"]["scopes"])
                if (s["name"] == scope)
                    ref = s["variablesReference"].get<int>();
        if (slash == std::string::npos || ref == 0)
            return ref;
        std::map<std::string, json> in = variables(ref);
        auto found = in.find(path.substr(slash + 1));
        return found == in.end() ? 0 : found->second["variablesReference"].get<int>();
    }

    std::vector<json> stack() {
        json r = request("stackTrace", {{"threadId", 1}});
        if (!r.is_object() || !r["success"].get<bool>())
            return {};
        return r["body"]["stackFrames"].get<std::vector<json>>();
    }

    uint16_t port = 0;
    DapClient editor;
    std::thread server;
    std::map<std::string, json> set_answers;
};

json at(int line, json extra = json::object()) {
    extra["line"] = line;
    return extra;
}

const char *const poke_script =
    "local hidden = 1\n"                                                      // 1
    "counter = 10\n"                                                          // 2
    "local box = { n = 1, [2] = 'two', [true] = 0 }\n"                        // 3
    "function poke()\n"                                                       // 4
    "  local e = entity(3)\n"                                                 // 5
    "  local here = 5\n"                                                      // 6
    "  local sum = here + hidden + counter + box.n + #box[2] + box[true]\n"   // 7
    "  ConPrint('sum ' .. sum .. ' health ' .. e.health)\n"                   // 8
    "end\n";                                                                  // 9

TEST_F(DebugRequests, SetVariableWritesLocalsUpvaluesGlobalsFieldsAndProperties) {
    ASSERT_EQ(load(poke_script), 1);
    attach({{"scripts/test.lua", json::array({at(7)})}});
    run_server([] { VM_CallFunction("poke"); });
    ASSERT_EQ(stopped()["body"]["reason"], "breakpoint");

    struct Case {
        const char *where, *name, *value;
        const char *shown; // the answer's value; null: refused
        const char *error; // part of the refusal's message
    } cases[] = {
        {"Locals", "here", "40", "40", nullptr},
        {"Upvalues", "hidden", "hidden * 100", "100", nullptr},
        {"Globals", "counter", "counter * 2", "20", nullptr},
        {"Upvalues/box", "n", "1000", "1000", nullptr},
        {"Upvalues/box", "[2]", "'four'", "\"four\"", nullptr},
        {"Upvalues/box", "[true]", "here + 7 - 40", "7", nullptr},
        {"Locals/e", "health", "55", "55", nullptr},
        {"Locals/e", "classname", "'x'", nullptr, "property 'classname' is read-only in entity"},
        {"Locals/e", "health", "'lots'", nullptr, "property 'health' of entity takes number, got string"},
        {"Locals", "nosuch", "1", nullptr, "no local 'nosuch' in this frame"},
        {"Upvalues", "nosuch", "1", nullptr, "no upvalue 'nosuch' in this frame"},
        {"Locals", "here", "1 +", nullptr, "(evaluate)"},
        {"Locals", "here", "error('no')", nullptr, "no"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.name + " = " + c.value);
        int ref = reference(c.where);
        ASSERT_NE(ref, 0);
        json answer = request("setVariable", {{"variablesReference", ref}, {"name", c.name}, {"value", c.value}});
        ASSERT_TRUE(answer.is_object());
        if (c.shown) {
            ASSERT_TRUE(answer["success"].get<bool>()) << answer.dump();
            EXPECT_EQ(answer["body"]["value"], c.shown);
            EXPECT_EQ(variables(ref)[c.name]["value"], c.shown) << "read back as the client lists it";
        } else {
            EXPECT_FALSE(answer["success"].get<bool>());
            EXPECT_NE(answer.value("message", "").find(c.error), std::string::npos) << answer.dump();
        }
    }
    json unknown = request("setVariable", {{"variablesReference", 9999}, {"name", "x"}, {"value", "1"}});
    EXPECT_FALSE(unknown["success"].get<bool>());
    EXPECT_EQ(unknown["message"], "no such variables reference");
    resume();
    // 40 + 100 + 20 + 1000 + #"four" + 7
    EXPECT_NE(host.console.find("sum 1171 health 55\n"), std::string::npos) << host.console;

    json after = exchange("setVariable", {{"variablesReference", 1}, {"name", "x"}, {"value", "1"}});
    EXPECT_FALSE(after["success"].get<bool>());
    EXPECT_EQ(after["message"], "the script is not paused");
}

TEST_F(DebugRequests, ExceptionInfoDescribesTheErrorPausedOn) {
    ASSERT_EQ(load("function boom()\n"                              // 1
                   "  local vault = 'sealed'\n"                    // 2
                   "  error('the vault is ' .. vault)\n"           // 3
                   "end\n"),
              1);
    attach({{"scripts/test.lua", json::array({at(2)})}});
    json refused = exchange("exceptionInfo", {{"threadId", 1}});
    EXPECT_FALSE(refused["success"].get<bool>()) << "nothing is paused";
    ASSERT_TRUE(exchange("setExceptionBreakpoints", {{"filters", {"errors"}}})["success"].get<bool>());
    run_server([] { VM_CallFunction("boom"); });
    ASSERT_EQ(stopped()["body"]["reason"], "breakpoint");
    json at_breakpoint = request("exceptionInfo", {{"threadId", 1}});
    EXPECT_FALSE(at_breakpoint["success"].get<bool>());
    EXPECT_EQ(at_breakpoint["message"], "not paused on a script error");
    request("continue", {{"threadId", 1}});
    ASSERT_EQ(stopped()["body"]["reason"], "exception");
    json info = request("exceptionInfo", {{"threadId", 1}});
    ASSERT_TRUE(info["success"].get<bool>()) << info.dump();
    EXPECT_EQ(info["body"]["description"], "test:3: the vault is sealed");
    EXPECT_EQ(info["body"]["breakMode"], "always");
    EXPECT_EQ(info["body"]["details"]["message"], "test:3: the vault is sealed");
    resume();
}

TEST_F(DebugRequests, LogpointsPrintTheirPartsAndDoNotStop) {
    ASSERT_EQ(load("function count()\n"              // 1
                   "  local name = 'gate'\n"         // 2
                   "  for i = 1, 3 do\n"             // 3
                   "    local sq = i * i\n"          // 4
                   "  end\n"                         // 5
                   "  ConPrint('counted')\n"         // 6
                   "end\n"),                         // 7
              1);
    json logpoint = at(4, {{"logMessage", "i={i} sq={i * i} {name}:{#{1, 2}} bad={nosuch.x} {unclosed"},
                           {"condition", "i ~= 2"}});
    attach({{"scripts/test.lua", json::array({logpoint})}});
    ASSERT_TRUE(set_answers["scripts/test.lua"]["body"]["breakpoints"][0]["verified"].get<bool>());
    // On this thread: a stop would hold the call and fail the test.
    ASSERT_EQ(VM_CallFunction("count"), 1);
    EXPECT_NE(host.console.find("counted"), std::string::npos);
    std::vector<std::string> logged;
    for (json e = editor.wait_event("output", 1000); !e.is_null(); e = editor.wait_event("output", 200))
        if (e["body"]["category"] == "console")
            logged.push_back(e["body"]["output"].get<std::string>());
    ASSERT_EQ(logged.size(), 2u) << "the condition leaves i == 2 out";
    const std::string bad = "bad={error: (evaluate):1: attempt to index global 'nosuch' (a nil value)}";
    EXPECT_EQ(logged[0], "i=1 sq=1 gate:2 " + bad + " {unclosed\n");
    EXPECT_EQ(logged[1], "i=3 sq=9 gate:2 " + bad + " {unclosed\n");
    EXPECT_TRUE(editor.wait_event("stopped", 0).is_null());
}

TEST_F(DebugRequests, BreakpointsWithoutCodeOrFileAreUnverifiedWithAReason) {
    ASSERT_EQ(load("-- a comment\n"      // 1
                   "local a = 1\n"       // 2
                   "\n"                  // 3
                   "a = a + 1\n"),       // 4
              1);
    host.files["scripts/other.lua"] = "\n\nx = 1\n"; // not loaded: judged by its text
    attach();
    struct Case {
        const char *path;
        int line;
        const char *message; // null: verified
    } cases[] = {
        {"scripts/test.lua", 1, "no code on this line"},
        {"scripts/test.lua", 2, nullptr},
        {"scripts/test.lua", 3, "no code on this line"},
        {"scripts/test.lua", 99, "no code on this line"},
        {"scripts/test.lua", 0, "not a line of the script"},
        {"/home/me/game/scripts/other.lua", 3, nullptr},
        {"scripts/other.lua", 2, "no code on this line"},
        {"/home/me/game/scripts/missing.lua", 1, "no such script in the game folder: scripts/missing.lua"},
        {"scripts/../secret.lua", 1, "no such script in the game folder: scripts/../secret.lua"},
        {"elsewhere/test.lua", 2, "no such script in the game folder: elsewhere/test.lua"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + ":" + std::to_string(c.line));
        json answer = exchange("setBreakpoints", {{"source", {{"path", c.path}}}, {"breakpoints", {at(c.line)}}});
        ASSERT_TRUE(answer.is_object() && answer["success"].get<bool>());
        const json &bp = answer["body"]["breakpoints"][0];
        EXPECT_EQ(bp["verified"].get<bool>(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(bp.value("message", ""), c.message);
        }
    }
    EXPECT_EQ(host.console.find("refused"), std::string::npos) << "no path is tried on the host: " << host.console;
}

TEST_F(DebugRequests, TheOuterFrameNamesTheMainChunkByItsFile) {
    ASSERT_EQ(load("", "boot"), 1); // the port opens as a level's script loads
    host.files["scripts/test.lua"] = "local function inner()\n"   // 1
                                     "  return 1\n"               // 2
                                     "end\n"                      // 3
                                     "inner()\n";                 // 4
    attach({{"scripts/test.lua", json::array({at(2)})}});
    run_server([] { VM_LoadScript("test"); });
    ASSERT_EQ(stopped()["body"]["reason"], "breakpoint");
    std::vector<json> frames = stack();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]["name"], "inner");
    EXPECT_EQ(frames[1]["name"], "main chunk of test.lua");
    EXPECT_EQ(frames[1]["line"], 4);
    EXPECT_EQ(frames[1]["source"]["path"], "scripts/test.lua");
    resume();
}

// Breakpoints in two functions; everything else runs without line events,
// yet stops come wherever they are due: after a call from plain code, after
// a return from plain code, in a coroutine resumed in the middle, on each
// round of a loop, and steps and a pause in plain code.
const char *const gated_script =
    "function plain(n) return n + 1 end\n"                  // 1
    "function marked(n)\n"                                  // 2
    "  local r = plain(n)\n"                                // 3
    "  r = r + 1\n"                                         // 4 breakpoint
    "  return r\n"                                          // 5
    "end\n"                                                 // 6
    "function outer()\n"                                    // 7
    "  local v = marked(1)\n"                               // 8
    "  return v\n"                                          // 9
    "end\n"                                                 // 10
    "function mask_in_plain() line_mask() end\n"            // 11
    "co = coroutine.create(function()\n"                    // 12
    "  coroutine.yield(1)\n"                                // 13
    "  local after = 2\n"                                   // 14 breakpoint
    "  return after\n"                                      // 15
    "end)\n"                                                // 16
    "function resume_it() return coroutine.resume(co) end\n" // 17
    "function spin() local k = 0 for i = 1, 3 do k = plain(k) end return k end\n"; // 18

TEST_F(DebugRequests, LineEventsOnlyWhereBreakpointsAreAndStopsWhereverDue) {
    ASSERT_EQ(load(gated_script), 1);
    lua_register(vm.L, "line_mask", line_mask);
    attach({{"scripts/test.lua", json::array({at(4), at(14)})}});

    ASSERT_EQ(VM_CallFunction("mask_in_plain"), 1);
    EXPECT_EQ(seen_line_mask, 0) << "no line events in a function without breakpoints";

    // Into marked from plain code, and back into it from plain().
    run_server([] { VM_CallFunction("outer"); });
    ASSERT_EQ(stopped()["body"]["reason"], "breakpoint");
    EXPECT_EQ(stack().at(0)["line"], 4);
    // A step out lands in plain code.
    request("stepOut", {{"threadId", 1}});
    ASSERT_EQ(stopped()["body"]["reason"], "step");
    EXPECT_EQ(stack().at(0)["name"], "outer");
    EXPECT_EQ(stack().at(0)["line"], 9);
    resume();

    // The coroutine stands at its yield; resumed, it runs into line 14.
    ASSERT_EQ(VM_CallFunction("resume_it"), 1);
    run_server([] { VM_CallFunction("resume_it"); });
    ASSERT_EQ(stopped()["body"]["reason"], "breakpoint");
    EXPECT_EQ(stack().at(0)["line"], 14);
    resume();

    // A breakpoint set while paused in a loop hits on each round.
    json loop_line = exchange("setBreakpoints", {{"source", {{"path", "scripts/test.lua"}}},
                                                 {"breakpoints", {at(18)}}});
    ASSERT_TRUE(loop_line["body"]["breakpoints"][0]["verified"].get<bool>());
    run_server([] { VM_CallFunction("spin"); });
    int stops = 0;
    for (json s = stopped(); !s.is_null() && stops < 10; s = editor.wait_event("stopped", 1000)) {
        ++stops;
        request("continue", {{"threadId", 1}});
    }
    wait_server();
    EXPECT_GE(stops, 4) << "the line of the loop comes round each time";

    // A pause with no breakpoint left stops in plain code.
    ASSERT_TRUE(exchange("setBreakpoints", {{"source", {{"path", "scripts/test.lua"}}},
                                            {"breakpoints", json::array()}})["success"].get<bool>());
    ASSERT_TRUE(exchange("pause", {{"threadId", 1}})["success"].get<bool>());
    run_server([] { VM_CallFunction("spin"); });
    ASSERT_EQ(stopped()["body"]["reason"], "pause");
    request("stepIn", {{"threadId", 1}});
    ASSERT_EQ(stopped()["body"]["reason"], "step");
    resume();
}

// Breakpoints only in a script not loaded yet: no hook at all until it loads,
// and then its main body stops at them.
TEST_F(DebugRequests, BreakpointsInScriptsNotLoadedCostNothingUntilTheyLoad) {
    ASSERT_EQ(load("function spin() local k = 0 for i = 1, 3 do k = k + i end return k end\n"), 1);
    host.files["scripts/later.lua"] = "local function soon()\n"   // 1
                                      "  return 1\n"               // 2
                                      "end\n"                      // 3
                                      "soon()\n";                  // 4
    attach({{"scripts/later.lua", json::array({at(2)})}});
    ASSERT_TRUE(set_answers["scripts/later.lua"]["body"]["breakpoints"][0]["verified"].get<bool>());
    ASSERT_EQ(VM_CallFunction("spin"), 1);
    EXPECT_EQ(lua_gethookmask(vm.L), 0) << "nothing loaded holds a breakpoint";
    run_server([] { VM_LoadScript("later"); });
    ASSERT_EQ(stopped()["body"]["reason"], "breakpoint");
    EXPECT_EQ(stack().at(0)["name"], "soon");
    resume();
}

} // namespace
