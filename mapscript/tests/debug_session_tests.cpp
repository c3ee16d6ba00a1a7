// debug_session_tests.cpp - the script debugger's session driven through an
// in-process transport: the test is the editor, a second thread the server
// whose script stops and waits for it.
#include "fake_host.h"

#include "debug/debug_doorway.h"
#include "debug/debug_listener.h"
#include "debug/debug_transport.h"
#include "debug/debug_vm.h"
#include "vm/vm_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

extern "C" {
#include <lua.h>
}

namespace {

using nlohmann::json;
using mapscript::debug::Listener;
using mapscript::debug::Receive;
using mapscript::debug::Transport;

// The two directions of one connection.
struct Pipe {
    // One mutex guards both queues and `closed`, and both ends wait on the one condition variable.
    // That is why changes are announced with notify_all: notify_one could wake the end that has
    // nothing to read and leave the other asleep.
    std::mutex mutex;
    std::condition_variable changed;
    // `to_client` carries responses and events mixed, in the order the server sent them; Client
    // sorts them out while reading. Messages travel as json values, so no framing is involved
    // here.
    std::deque<json> to_server, to_client;
    // Either end may set this and nothing sets it back, so a second connection needs a Pipe of its
    // own. Messages queued before the close stay readable after it.
    bool closed = false;
};

// The debugger's side of a Pipe. The server thread calls receive() and send() while the test
// thread works the same Pipe through Client; both hold a shared_ptr, so the queues outlive
// whichever end goes first.
class ServerEnd : public Transport {
public:
    explicit ServerEnd(std::shared_ptr<Pipe> pipe) : pipe_(std::move(pipe)) {}
    // Destroying the transport is how the server hangs up: the flag set here is what
    // Client::server_closed() reports.
    ~ServerEnd() override {
        std::lock_guard<std::mutex> lock(pipe_->mutex);
        pipe_->closed = true;
        pipe_->changed.notify_all();
    }
    // With `wait_ms` 0 this is a plain poll: wait_for checks the condition before it sleeps. A
    // close ends the wait as well, so a server standing in a paused script wakes as soon as the
    // client leaves.
    Receive receive(json &message, int wait_ms) override {
        std::unique_lock<std::mutex> lock(pipe_->mutex);
        pipe_->changed.wait_for(lock, std::chrono::milliseconds(wait_ms),
                                [&] { return !pipe_->to_server.empty() || pipe_->closed; });
        // The queue is looked at before `closed`, so requests posted just before a close are still
        // handed over, one a call. Only an emptied queue reports the close.
        if (!pipe_->to_server.empty()) {
            message = std::move(pipe_->to_server.front());
            pipe_->to_server.pop_front();
            return Receive::message;
        }
        // Reached with an empty queue: either the other end is gone, or the time ran out with the
        // connection still open.
        return pipe_->closed ? Receive::closed : Receive::none;
    }
    bool send(const json &message) override {
        std::lock_guard<std::mutex> lock(pipe_->mutex);
        // Once the pipe is closed nothing more is queued, and false tells the caller that the
        // message went nowhere.
        if (pipe_->closed)
            return false;
        pipe_->to_client.push_back(message);
        pipe_->changed.notify_all();
        return true;
    }

private:
    std::shared_ptr<Pipe> pipe_;
};

// The editor's end: requests answered in order, events kept until asked for.
class Client {
public:
    explicit Client(std::shared_ptr<Pipe> pipe) : pipe_(std::move(pipe)) {}
    // Replacing or dropping a Client hangs up, so a server waiting on this pipe does not wait for
    // an editor that no longer exists.
    ~Client() { close(); }

    // May be called more than once: TearDown() closes, and the destructor closes again. The notify
    // matters when a script is paused, since the server thread is then asleep in
    // ServerEnd::receive().
    void close() {
        std::lock_guard<std::mutex> lock(pipe_->mutex);
        pipe_->closed = true;
        pipe_->changed.notify_all();
    }
    // Queues a request without waiting and returns its number, 1 for the first, to be passed to
    // response() later. Posting before the server thread starts is fine: the request lies in the
    // queue until the server polls.
    int post(const std::string &command, json arguments = json::object()) {
        std::lock_guard<std::mutex> lock(pipe_->mutex);
        pipe_->to_server.push_back({{"seq", seq_}, {"type", "request"}, {"command", command}, {"arguments", arguments}});
        pipe_->changed.notify_all();
        return seq_++;
    }
    // The response to request `seq`; null when none came in time.
    json response(int seq) {
        // Events met on the way are kept for event(), but responses to other requests are dropped.
        // Several posted requests must therefore have their responses asked for in the order the
        // server answers them; asking for the last one first loses the rest.
        for (;;) {
            json m = next();
            if (m.is_null() || (m["type"] == "response" && m["request_seq"] == seq))
                return m;
            if (m["type"] == "event")
                events_.push_back(m);
        }
    }
    // Blocks until the answer is there, so something on the server side must be polling meanwhile:
    // a script paused on the server thread, for instance. For a request read by a later VM_Think()
    // on the test's own thread, use post() and then response().
    json request(const std::string &command, json arguments = json::object()) {
        return response(post(command, std::move(arguments)));
    }
    // The next event `name` (earlier ones of other names are kept).
    json event(const std::string &name) {
        // Events set aside earlier come first, oldest first, and each is handed out once. Two
        // stops in a row thus take two calls.
        for (auto it = events_.begin(); it != events_.end(); ++it)
            if ((*it)["event"] == name) {
                json e = *it;
                events_.erase(it);
                return e;
            }
        for (;;) {
            // Responses read while looking for the event are dropped. A test that needs the
            // response to a posted request has to call response() before it waits for an event
            // sent after it.
            json m = next();
            if (m.is_null() || (m["type"] == "event" && m["event"] == name))
                return m;
            if (m["type"] == "event")
                events_.push_back(m);
        }
    }
    // Everything the server sent so far, without waiting.
    std::vector<json> drain() {
        // Kept events go first because they were read off the pipe before anything still queued.
        // Both stores are emptied, so calling this after each think yields just what that think
        // sent.
        std::lock_guard<std::mutex> lock(pipe_->mutex);
        std::vector<json> all(events_.begin(), events_.end());
        events_.clear();
        all.insert(all.end(), pipe_->to_client.begin(), pipe_->to_client.end());
        pipe_->to_client.clear();
        return all;
    }
    // The flag is shared by both ends, so this is also true after the client's own close(). It
    // tells of the server only while the client has not closed.
    bool server_closed() {
        std::lock_guard<std::mutex> lock(pipe_->mutex);
        return pipe_->closed;
    }

    // initialize, attach with `token`, breakpoints, configurationDone, posted
    // at once (the server reads them at its next poll).
    void open(const std::string &token, const std::map<int, std::string> &breakpoints = {}) {
        // The order is part of the exchange: attach has to succeed before the server accepts
        // breakpoints or configurationDone. Nothing is read back here, so the responses stay
        // queued, and the next response() or event() call skips over them.
        post("initialize", {{"adapterID", "test"}});
        post("attach", {{"token", token}});
        json lines = json::array();
        for (const auto &[line, condition] : breakpoints) {
            json b = {{"line", line}};
            // An unconditional breakpoint leaves the field out altogether: {10, ""} becomes just
            // {"line": 10}.
            if (!condition.empty())
                b["condition"] = condition;
            lines.push_back(b);
        }
        // The path is absolute, as an editor on another machine would send it, while the server
        // knows the script as scripts/test.lua. A stop at one of these breakpoints shows that the
        // two were matched.
        post("setBreakpoints", {{"source", {{"path", "/home/me/game/scripts/test.lua"}}}, {"breakpoints", lines}});
        post("configurationDone");
    }

    // The top frame's name and line, as a stackTrace gives them.
    std::pair<std::string, int> top_frame() {
        // A missing or failed answer gives {"?", 0}, which equals no real frame, so the caller's
        // comparison fails with a readable value instead of the json access throwing.
        json r = request("stackTrace", {{"threadId", 1}});
        if (r.is_null() || !r["success"].get<bool>() || r["body"]["stackFrames"].empty())
            return {"?", 0};
        const json &f = r["body"]["stackFrames"][0];
        return {f["name"].get<std::string>(), f["line"].get<int>()};
    }

    // The variables behind a reference, by name.
    std::map<std::string, json> variables(int reference) {
        // A failed request gives an empty map. Of several variables with one name, the last listed
        // is kept.
        std::map<std::string, json> out;
        json r = request("variables", {{"variablesReference", reference}});
        if (!r.is_null() && r["success"].get<bool>())
            for (const json &v : r["body"]["variables"])
                out[v["name"].get<std::string>()] = v;
        return out;
    }
    // The named scope's variables in frame `frame`.
    std::map<std::string, json> scope(int frame, const std::string &name) {
        // Takes two round trips: the scopes of the frame, then the variables behind the matching
        // scope's reference. The result is empty for a refused request and for a name not found,
        // too.
        json r = request("scopes", {{"frameId", frame}});
        if (r.is_null() || !r["success"].get<bool>())
            return {};
        for (const json &s : r["body"]["scopes"])
            if (s["name"] == name)
                return variables(s["variablesReference"].get<int>());
        return {};
    }
    // Folds every outcome into text, so tests can compare it directly: the result, "error: " with
    // the server's message, or "(no answer)" after a timeout. Frame 0 is the innermost one.
    std::string evaluate(const std::string &expression, int frame = 0) {
        json r = request("evaluate", {{"expression", expression}, {"frameId", frame}, {"context", "watch"}});
        if (r.is_null())
            return "(no answer)";
        return r["success"].get<bool>() ? r["body"]["result"].get<std::string>() : "error: " + r.value("message", "");
    }

private:
    // Long enough for a loaded machine; a hung server fails the test instead
    // of holding it.
    static constexpr auto patience = std::chrono::seconds(10);

    json next() {
        std::unique_lock<std::mutex> lock(pipe_->mutex);
        // Waits for a message only, not for the close: messages sent before the server hung up are
        // still returned, but on a closed and empty pipe the full `patience` passes before null
        // comes back. The time starts afresh for each message, so a loop calling this may take
        // longer in all.
        if (!pipe_->changed.wait_for(lock, patience, [&] { return !pipe_->to_client.empty(); }))
            return nullptr;
        json m = std::move(pipe_->to_client.front());
        pipe_->to_client.pop_front();
        return m;
    }

    std::shared_ptr<Pipe> pipe_;
    // Filled by response() and event() with events nobody asked for yet. Only the thread using the
    // Client touches it, unlike the queues in the Pipe.
    std::deque<json> events_;
    int seq_ = 1;
};

// The connections the opened port hands out, in the order they came.
std::deque<std::shared_ptr<Pipe>> waiting_pipes;

// Stands in for the listening socket: a "connection" is a Pipe that a test has put into
// `waiting_pipes`, and accepting it wraps it in a ServerEnd.
class PipeListener : public Listener {
public:
    std::unique_ptr<Transport> accept() override {
        // Nobody waiting gives null at once, which matches the real listener: accept() is polled
        // and must not block the server's frame.
        if (waiting_pipes.empty())
            return nullptr;
        auto pipe = std::move(waiting_pipes.front());
        waiting_pipes.pop_front();
        return std::make_unique<ServerEnd>(std::move(pipe));
    }
    // Fixed, whatever port was asked for. The first test expects this number in the console line
    // that announces the listener.
    uint16_t port() const override { return 4711; }
};

// Handed to set_listener_opener() by the fixture, so that no real port is opened. It ignores its
// arguments and does not fail.
std::unique_ptr<Listener> open_pipe_listener(uint16_t, std::string &) { return std::make_unique<PipeListener>(); }

// The host's console variables: the test's records, and those the plug-in
// registers.
std::map<std::string, ms_cvar> host_variables;
// Pointers to records the plug-in owns, not copies: a test reading one sees the current value.
// SetUp() clears the map so that no test sees what an earlier one registered.
std::map<std::string, ms_cvar *> registered_variables;

// The test's own records win over registered ones of the same name. The pointer returned stays
// good until the map is cleared, since std::map does not move its elements on insertion; a later
// change to the record shows through it.
ms_cvar *host_cvar_get(const char *name) {
    if (auto found = host_variables.find(name); found != host_variables.end())
        return &found->second;
    auto found = registered_variables.find(name);
    return found == registered_variables.end() ? nullptr : found->second;
}

void host_cvar_register(ms_cvar *cvar) { registered_variables[cvar->name] = cvar; }

const char *const token = "secret-token";

// The test body plays the editor, and `server` is the thread on which scripts run and stop. The
// usual course is: post requests, run_server(), wait for "stopped", look around, continue,
// wait_server(). The VM belongs to the server thread in between, so the test looks at `vm.L` only
// before the start or after the join.
class Debugger : public VmTest {
protected:
    void SetUp() override {
        host_variables.clear();
        registered_variables.clear();
        // The variables, the host's functions, the opener and the first pipe are all in place
        // before VmTest::SetUp() runs, so anything started there already finds the debugger's
        // settings.
        set_variable("ms_debug_port", 4711, "4711");
        set_variable("ms_debug_token", 0, token);
        host.table.cvar_get = host_cvar_get;
        host.table.cvar_register = host_cvar_register;
        mapscript::debug::set_listener_opener(open_pipe_listener);
        pipe = std::make_shared<Pipe>();
        // Assignment, not push_back: the queue is a global, and each test has to begin with
        // exactly one waiting connection.
        waiting_pipes = {pipe};
        client = std::make_unique<Client>(pipe);
        VmTest::SetUp();
    }
    void TearDown() override {
        // The close must come before the join. When a failed ASSERT leaves a test early, the
        // script may still be paused on the server thread; the close lets it run on, and without
        // it join() would not return.
        client->close();
        // Tests that called wait_server(), and those that started no thread, have nothing to join
        // here. A thread still joinable when its std::thread is destroyed would end the whole
        // program.
        if (server.joinable())
            server.join();
        VmTest::TearDown();
        mapscript::debug::set_listener_opener(nullptr);
        waiting_pipes.clear();
    }
    void set_variable(const char *name, float value, const char *text) {
        // Reuses the record when the name exists, so setting a variable again changes it in place
        // for holders of its pointer.
        ms_cvar &v = host_variables[name];
        v.name = name;
        v.value = value;
        // Only the pointer is kept, so `text` must outlive the test; the callers pass string
        // literals or `token`. `value` and `string` are given separately and have to agree.
        v.string = const_cast<char *>(text);
    }
    // Runs `work` on the server thread (the script stops there, not here).
    void run_server(std::function<void()> work) { server = std::thread(std::move(work)); }
    void wait_server() { server.join(); }

    std::shared_ptr<Pipe> pipe;
    std::unique_ptr<Client> client;
    std::thread server;
};

const char *const main_script =
    "local function helper(n)\n"                     // 1
    "  local doubled = n * 2\n"                      // 2
    "  return doubled\n"                             // 3
    "end\n"                                          // 4
    "#ifdef NOT_DEFINED\n"                           // 5
    "ConPrint('never')\n"                            // 6
    "#endif\n"                                       // 7
    "counter = 41\n"                                 // 8
    "local t = { a = 1, list = { 10, 20 } }\n"       // 9
    "local v = helper(counter)\n"                    // 10
    "counter = counter + 1\n"                        // 11
    "ConPrint('done ' .. v .. ' ' .. counter)\n";    // 12

TEST_F(Debugger, StopsAtABreakpointShowsTheFrameAndSteps) {
    client->open(token, {{10, ""}});
    host.files["scripts/test.lua"] = main_script;
    run_server([] { VM_LoadScript("test"); });

    json stopped = client->event("stopped");
    ASSERT_FALSE(stopped.is_null());
    EXPECT_EQ(stopped["body"]["reason"], "breakpoint");
    json trace = client->request("stackTrace", {{"threadId", 1}});
    ASSERT_TRUE(trace["success"].get<bool>());
    const json &top = trace["body"]["stackFrames"][0];
    EXPECT_EQ(top["name"], "main chunk");
    EXPECT_EQ(top["line"], 10) << "the #ifdef block above does not move the line";
    EXPECT_EQ(top["source"]["path"], "scripts/test.lua");

    std::map<std::string, json> locals = client->scope(0, "Locals");
    ASSERT_TRUE(locals.count("t"));
    EXPECT_EQ(locals["helper"]["type"], "function");
    std::map<std::string, json> t = client->variables(locals["t"]["variablesReference"].get<int>());
    EXPECT_EQ(t["a"]["value"], "1");
    std::map<std::string, json> list = client->variables(t["list"]["variablesReference"].get<int>());
    EXPECT_EQ(list["[2]"]["value"], "20");
    EXPECT_EQ(client->scope(0, "Globals")["counter"]["value"], "41");

    EXPECT_EQ(client->evaluate("counter + 1"), "42");
    EXPECT_EQ(client->evaluate("t.list[2] + helper(1)"), "22") << "locals and local functions are visible";
    EXPECT_EQ(client->evaluate("t.a, 'x'"), "1, \"x\"");
    EXPECT_EQ(client->evaluate("nosuch.field").substr(0, 6), "error:");

    ASSERT_TRUE(client->request("stepIn", {{"threadId", 1}})["success"].get<bool>());
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "step");
    EXPECT_EQ(client->top_frame(), std::make_pair(std::string("helper"), 2));
    EXPECT_EQ(client->scope(0, "Locals")["n"]["value"], "41");
    EXPECT_EQ(client->scope(0, "Upvalues").size(), 0u);

    client->request("stepOut", {{"threadId", 1}});
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "step");
    auto [name, line] = client->top_frame();
    EXPECT_EQ(name, "main chunk");
    EXPECT_TRUE(line == 10 || line == 11) << line;

    client->request("next", {{"threadId", 1}});
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "step");
    EXPECT_EQ(client->top_frame().second, line + 1);

    client->request("continue", {{"threadId", 1}});
    wait_server();
    // Compared whole, so the evaluations and steps above must not have printed anything of their
    // own.
    EXPECT_EQ(host.console, "mapscript: debugger listening on 127.0.0.1:4711, token secret-token\n"
                            "done 82 42\n");
    bool printed = false;
    for (const json &m : client->drain())
        if (m["type"] == "event" && m["event"] == "output")
            printed = printed || m["body"]["output"] == "done 82 42\n";
    EXPECT_TRUE(printed) << "the script's print reaches the client";
}

TEST_F(Debugger, WrongTokenIsRefusedAndTheScriptRunsAlone) {
    for (const char *given : {"wrong", ""}) {
        SCOPED_TRACE(given);
        if (given != std::string("wrong")) {
            // A second client: the port opens it after the first one left.
            pipe = std::make_shared<Pipe>();
            // The new pipe has to be queued before the next poll. Replacing the client on the line
            // below also closes the first pipe.
            waiting_pipes.push_back(pipe);
            client = std::make_unique<Client>(pipe);
        }
        // Posted ahead of open(), so its refusal is the first response on the pipe.
        // response(early) then skips no other response, and the failed attach is still there for
        // drain() to find.
        int early = client->post("threads");
        client->open(given, {{10, ""}});
        host.files["scripts/test.lua"] = main_script;
        VM_Think(); // two answers a poll before attach: threads and initialize
        EXPECT_EQ(VM_LoadScript("test"), 1);
        json refused = client->response(early);
        EXPECT_FALSE(refused["success"].get<bool>()) << "nothing but initialize and attach before the token";
        std::vector<json> sent = client->drain();
        bool attach_failed = false, stopped = false;
        for (const json &m : sent) {
            attach_failed = attach_failed || (m["type"] == "response" && m["command"] == "attach" && !m["success"]);
            stopped = stopped || (m["type"] == "event" && m["event"] == "stopped");
        }
        EXPECT_TRUE(attach_failed);
        EXPECT_FALSE(stopped);
        EXPECT_TRUE(client->server_closed()) << "the connection is closed after the refusal";
        EXPECT_NE(host.console.find("done 82 42\n"), std::string::npos);
        EXPECT_EQ(lua_gethookmask(vm.L) & LUA_MASKLINE, 0) << "no line hook without an attached client";
    }
}

TEST_F(Debugger, ScriptErrorStopsBeforeItIsReported) {
    client->open(token);
    client->post("setExceptionBreakpoints", {{"filters", {"errors"}}});
    host.files["scripts/test.lua"] = "function f()\n  local x = 5\n  error('bad ' .. x)\nend\n";
    // This first run only defines `f`; the error comes when the server thread calls it.
    ASSERT_EQ(VM_LoadScript("test"), 1);
    run_server([] { VM_CallFunction("f"); });
    json stopped = client->event("stopped");
    ASSERT_FALSE(stopped.is_null());
    EXPECT_EQ(stopped["body"]["reason"], "exception");
    EXPECT_EQ(stopped["body"]["text"], "test:3: bad 5");
    EXPECT_EQ(host.console.find("VM ERROR"), std::string::npos) << "stopped before it is reported";
    json trace = client->request("stackTrace", {{"threadId", 1}});
    ASSERT_GE(trace["body"]["stackFrames"].size(), 2u);
    // Lua's error() is a function with a frame of its own, so it is on top and `f` is frame 1.
    // That is why `x` is evaluated in frame 1 below.
    EXPECT_EQ(trace["body"]["stackFrames"][0]["name"], "error");
    EXPECT_EQ(trace["body"]["stackFrames"][1]["name"], "f");
    EXPECT_EQ(trace["body"]["stackFrames"][1]["line"], 3);
    EXPECT_EQ(client->evaluate("x", 1), "5");
    client->request("continue", {{"threadId", 1}});
    wait_server();
    EXPECT_NE(host.console.find("*** VM ERROR: test:3: bad 5\n"), std::string::npos);
}

// The client goes away while the script stands still: the script runs on,
// and the time it stood does not count against its budget.
TEST_F(Debugger, VanishedClientResumesTheScript) {
    set_variable("ms_script_budget_ms", 100, "100");
    client->open(token, {{2, ""}});
    // Loops on both sides of the stop: the guard's clock runs before it and
    // is read again after it.
    host.files["scripts/test.lua"] =
        "for i = 1, 50000 do end\nlocal n = 1\nfor i = 1, 50000 do end\nConPrint('ran on ' .. n)\n";
    run_server([] { VM_LoadScript("test"); });
    ASSERT_FALSE(client->event("stopped").is_null());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client->close();
    wait_server();
    EXPECT_NE(host.console.find("ran on 1\n"), std::string::npos);
    EXPECT_EQ(host.console.find("was stopped"), std::string::npos) << "the pause does not count as running time";
    // The whole mask is compared, not just LUA_MASKLINE, so no hook of any kind may be left.
    EXPECT_EQ(lua_gethookmask(vm.L), 0) << "the line hook is off again";
}

// An evaluation runs under a budget of its own, in a thread of its own: the
// paused script stands in a hook, where the runaway guard cannot reach.
// Past it the evaluation fails and the script stays paused; a condition
// that loops counts as one that fails to run.
TEST_F(Debugger, EvaluationsAndConditionsRunUnderABudgetOfTheirOwn) {
    const char *loop = "local sum = 0\n"                    // 1
                       "for i = 1, 5 do\n"                  // 2
                       "  sum = sum + i * i\n"              // 3
                       "end\n"                              // 4
                       "ConPrint('sum ' .. sum)\n";         // 5
    host.files["scripts/test.lua"] = loop;
    set_variable("ms_debug_port", 4711, "4711");
    ASSERT_EQ(VM_LoadScript("test"), 1);
    client->post("initialize");
    client->post("attach", {{"token", token}});
    json lines = json::array();
    lines.push_back({{"line", 1}, {"condition", "(function() while true do end end)()"}});
    lines.push_back({{"line", 5}});
    client->post("setBreakpoints", {{"source", {{"path", "scripts/test.lua"}}}, {"breakpoints", lines}});
    client->post("configurationDone");
    run_server([] { VM_LoadScript("test"); });
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "breakpoint");
    EXPECT_EQ(client->top_frame().second, 5) << "the looping condition did not stop";
    // Three ways to run on: a plain loop; a loop around pcall, which would catch an error raised
    // to end it and start over; and a loop inside a coroutine, which is a Lua thread of its own.
    for (const char *runaway : {"(function() while true do end end)()",
                                "(function() while true do pcall(function() while true do end end) end end)()",
                                "coroutine.wrap(function() while true do end end)()"}) {
        std::string answer = client->evaluate(runaway);
        EXPECT_NE(answer.find("evaluation ran longer than 500 ms and was stopped"), std::string::npos)
            << runaway << ": " << answer;
    }
    EXPECT_EQ(client->evaluate("sum"), "55") << "still paused";
    client->request("continue");
    wait_server();
    EXPECT_NE(host.console.find("sum 55\n"), std::string::npos) << host.console;
}

TEST_F(Debugger, ConditionsHitCountsAndUnverifiedLines) {
    const char *loop = "-- squares\n"                       // 1
                       "local sum = 0\n"                    // 2
                       "for i = 1, 5 do\n"                  // 3
                       "  sum = sum + i * i\n"              // 4
                       "end\n"                              // 5
                       "ConPrint('sum ' .. sum)\n";         // 6
    host.files["scripts/test.lua"] = loop;
    // Loaded once before the client comes, so its lines are known.
    set_variable("ms_debug_port", 4711, "4711");
    ASSERT_EQ(VM_LoadScript("test"), 1);
    client->post("initialize");
    client->post("attach", {{"token", token}});
    json lines = json::array();
    lines.push_back({{"line", 1}});
    lines.push_back({{"line", 4}, {"condition", "i == 4"}});
    lines.push_back({{"line", 6}, {"hitCondition", "2"}});
    // A Windows path with a drive and backslashes must match scripts/test.lua as well. The
    // request's number is kept because its answer is checked further down.
    int set = client->post("setBreakpoints",
                           {{"source", {{"path", "C:\\game\\scripts\\test.lua"}}}, {"breakpoints", lines}});
    client->post("configurationDone");
    run_server([] { VM_LoadScript("test"); VM_LoadScript("test"); });
    // Read before any event() call, which would drop this response on its way to the "stopped"
    // event.
    json answer = client->response(set);
    ASSERT_TRUE(answer["success"].get<bool>());
    EXPECT_FALSE(answer["body"]["breakpoints"][0]["verified"].get<bool>()) << "a comment line holds no code";
    EXPECT_TRUE(answer["body"]["breakpoints"][1]["verified"].get<bool>());
    // First run: stops once in the loop, with i == 4; line 6 is passed (hit 1).
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "breakpoint");
    EXPECT_EQ(client->evaluate("i"), "4");
    client->request("continue");
    // Second run: the condition again, then line 6 at its second hit.
    ASSERT_FALSE(client->event("stopped").is_null());
    EXPECT_EQ(client->evaluate("i"), "4");
    client->request("continue");
    ASSERT_FALSE(client->event("stopped").is_null());
    EXPECT_EQ(client->top_frame().second, 6);
    client->request("continue");
    wait_server();
}

TEST_F(Debugger, PauseUnknownCommandsAndDisconnect) {
    client->open(token);
    host.files["scripts/test.lua"] = "function spin()\n  local k = 0\n  k = k + 1\n  return k\nend\n";
    ASSERT_EQ(VM_LoadScript("test"), 1);
    // The three answers are read below in the order posted, as response() discards those it passes
    // over.
    int unknown = client->post("frobnicate");
    int trace = client->post("stackTrace");
    int pause = client->post("pause", {{"threadId", 1}});
    run_server([] {
        VM_Think(); // reads the requests
        VM_CallFunction("spin");
    });
    json refused = client->response(unknown);
    EXPECT_FALSE(refused["success"].get<bool>());
    EXPECT_EQ(refused["message"], "unknown command \"frobnicate\"");
    EXPECT_FALSE(client->response(trace)["success"].get<bool>()) << "nothing to show while running";
    EXPECT_TRUE(client->response(pause)["success"].get<bool>());
    json stopped = client->event("stopped");
    EXPECT_EQ(stopped["body"]["reason"], "pause");
    EXPECT_EQ(client->top_frame(), std::make_pair(std::string("spin"), 2));
    // Disconnecting also lets the paused script go on; otherwise wait_server() would not return.
    EXPECT_TRUE(client->request("disconnect")["success"].get<bool>());
    wait_server();
    EXPECT_EQ(lua_gethookmask(vm.L) & LUA_MASKLINE, 0) << "disconnect takes the line hook off";
    EXPECT_EQ(VM_CallFunction("spin"), 1);
}

} // namespace

namespace {

TEST_F(Debugger, PortSetToZeroEndsTheSession) {
    client->open(token);
    host.files["scripts/test.lua"] = "local n = 1\n";
    ASSERT_EQ(VM_LoadScript("test"), 1);
    // An attached client is enough to set the line hook, even with no breakpoint given.
    ASSERT_NE(lua_gethookmask(vm.L) & LUA_MASKLINE, 0);
    // Changes the record in place, as a console would; the session has to notice at the next
    // think.
    host_variables["ms_debug_port"].value = 0;
    VM_Think();
    // The event is still readable after the hang-up, because the Pipe keeps what was queued before
    // it closed.
    EXPECT_FALSE(client->event("terminated").is_null());
    EXPECT_TRUE(client->server_closed());
    EXPECT_EQ(lua_gethookmask(vm.L) & LUA_MASKLINE, 0);
}

// An included file: its code runs on the #include line of the script, yet
// its breakpoints hit at its own lines, and messages keep the line they
// have without a debugger.
const char *const included_library =
    "function twice(n)\n"          // 1
    "  local r = n * 2\n"          // 2
    "  if n < 0 then error('negative') end\n" // 3
    "  return r\n"                 // 4
    "end\n";                       // 5
const char *const including_script =
    "local base = 20\n"            // 1
    "#include \"lib.lua\"\n"       // 2
    "ConPrint('twice ' .. twice(base + 1))\n"; // 3

TEST_F(Debugger, BreakpointsInsideAnIncludedFileHitAtItsOwnLines) {
    host.files["scripts/lib.lua"] = included_library;
    host.files["scripts/test.lua"] = including_script;
    client->post("initialize");
    client->post("attach", {{"token", token}});
    int set = client->post("setBreakpoints", {{"source", {{"path", "scripts/lib.lua"}}},
                                              {"breakpoints", json::array({{{"line", 2}}})}});
    client->post("configurationDone");
    run_server([] { VM_LoadScript("test"); });
    // Neither file has been loaded when this breakpoint is posted, and it still has to be reported
    // as verified.
    EXPECT_TRUE(client->response(set)["body"]["breakpoints"][0]["verified"].get<bool>());
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "breakpoint");
    json trace = client->request("stackTrace", {{"threadId", 1}});
    const json &frames = trace["body"]["stackFrames"];
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0]["name"], "twice");
    EXPECT_EQ(frames[0]["line"], 2);
    EXPECT_EQ(frames[0]["source"]["path"], "scripts/lib.lua");
    EXPECT_EQ(frames[1]["line"], 3);
    EXPECT_EQ(frames[1]["source"]["path"], "scripts/test.lua");
    EXPECT_EQ(client->evaluate("n"), "21");
    client->request("next", {{"threadId", 1}});
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "step");
    EXPECT_EQ(client->top_frame(), std::make_pair(std::string("twice"), 3));
    client->request("continue");
    wait_server();
    EXPECT_NE(host.console.find("twice 42\n"), std::string::npos);
}

TEST_F(Debugger, MessagesFromIncludedCodeKeepTheirLines) {
    host.files["scripts/lib.lua"] = included_library;
    host.files["scripts/test.lua"] = including_script;
    set_variable("ms_traceback", 1, "1");
    std::string consoles[2];
    // Port 0 goes first and gives the reference text; the second round repeats everything with the
    // debugger's port set. The client posts nothing, so the open port alone must make no
    // difference.
    for (float port : {0.0f, 4711.0f}) {
        host_variables["ms_debug_port"].value = port;
        ASSERT_EQ(VM_LoadScript("test"), 1);
        clear();
        VM_Execute(0, "twice(-1)");
        // Caught by the script itself: what it reads is what it reads
        // without a debugger.
        VM_Execute(0, "local ok, e = pcall(twice, -1) ConPrint('pcall ' .. e)");
        // Here Lua itself raises the error, from nil * 2, not a call to error(). The lines after
        // it take other routes: an xpcall handler that prints, one that returns the message, a
        // resumed coroutine, and a wrapped one inside pcall.
        VM_Execute(0, "local ok, e = pcall(twice, nil) ConPrint('runtime ' .. e)");
        VM_Execute(0, "xpcall(function() twice(-1) end, function(e) ConPrint('handler ' .. e) end)");
        VM_Execute(0, "ConPrint('xpcall ' .. select(2, xpcall(function() twice(-1) end, function(e) return e end)))");
        VM_Execute(0, "local ok, e = coroutine.resume(coroutine.create(twice), -1) ConPrint('resume ' .. e)");
        VM_Execute(0, "local ok, e = pcall(coroutine.wrap(twice), -1) ConPrint('wrap ' .. e)");
        consoles[port > 0] = host.console;
    }
    EXPECT_NE(consoles[0].find("*** VM ERROR: test:2: negative\n"), std::string::npos) << consoles[0];
    EXPECT_NE(consoles[0].find("pcall test:2: negative\n"), std::string::npos) << consoles[0];
    EXPECT_EQ(consoles[1], consoles[0]) << "the debugger's lines never show";
}

// Strangers' connections, accepted before the editor's: each gets its
// own end of a pipe, and the server's closing of it shows on that pipe.
class Strangers {
public:
    // `count` more connections waiting at the port, each with the requests
    // `fill` posts on it.
    void connect(int count, const std::function<void(Client &)> &fill = {}) {
        // Connections are accepted in the order queued here, so the index in operator[] is also
        // the order of arrival. `fill` runs at once, and its requests lie ready when the server
        // accepts.
        for (int i = 0; i < count; ++i) {
            auto pipe = std::make_shared<Pipe>();
            waiting_pipes.push_back(pipe);
            clients_.push_back(std::make_unique<Client>(pipe));
            if (fill)
                fill(*clients_.back());
        }
    }
    Client &operator[](size_t i) { return *clients_[i]; }
    // Connections the server accepted and has not closed.
    size_t open() {
        size_t accepted = clients_.size() - std::min(clients_.size(), waiting_pipes.size());
        size_t n = 0;
        for (size_t i = 0; i < accepted; ++i)
            n += !clients_[i]->server_closed();
        return n;
    }
    // A connection still waiting at the port counts as open, so true means that the server took
    // each one and then hung up, as long as no stranger closed its own end.
    bool all_closed() {
        for (auto &c : clients_)
            if (!c->server_closed())
                return false;
        return true;
    }

private:
    // Held by pointer, so a reference from operator[] stays good when later connections make the
    // vector grow.
    std::vector<std::unique_ptr<Client>> clients_;
};

// The tests' sign that an editor is attached: the hook is off without one and on once the token
// was accepted.
bool line_hook_set() { return (lua_gethookmask(vm.L) & LUA_MASKLINE) != 0; }

// One stranger streams requests and one stays silent, both connected
// before the editor: a think answers the streamer a bounded number, and the
// editor attaches and stops at its breakpoint meanwhile.
TEST_F(Debugger, StrangersNeitherHoldAThinkNorKeepTheEditorOut) {
    // The fixture's own pipe already waits at the head of the queue. It is taken out and put back
    // behind the strangers, so that the editor comes last.
    waiting_pipes.clear();
    Strangers strangers;
    strangers.connect(1, [](Client &c) {
        for (int i = 0; i < 1000; ++i)
            c.post("threads");
    });
    strangers.connect(1);
    waiting_pipes.push_back(pipe);
    client->open(token, {{10, ""}});
    for (int think = 0; think < 10 && !line_hook_set(); ++think) {
        VM_Think();
        // drain() empties the pipe each round, so the bound is checked for each think alone and
        // not for their sum.
        EXPECT_LE(strangers[0].drain().size(), static_cast<size_t>(mapscript::debug::max_messages_per_serve_unattached))
            << "think " << think;
    }
    ASSERT_TRUE(line_hook_set()) << "the editor attached";
    EXPECT_TRUE(strangers.all_closed()) << "the strangers are closed once the editor is in";
    host.files["scripts/test.lua"] = main_script;
    run_server([] { VM_LoadScript("test"); });
    ASSERT_EQ(client->event("stopped")["body"]["reason"], "breakpoint");
    client->request("continue", {{"threadId", 1}});
    wait_server();
}

TEST_F(Debugger, EveryRequestBeforeAttachIsRefused) {
    host.files["scripts/test.lua"] = main_script;
    ASSERT_EQ(VM_LoadScript("test"), 1); // known: a breakpoint in it could be verified
    waiting_pipes.clear();
    // The unknown command is in the list as well: before attach it gets the same answer as the
    // real ones, not the "unknown command" text an attached client sees.
    const std::vector<std::pair<const char *, json>> requests = {
        {"setBreakpoints", {{"source", {{"path", "scripts/test.lua"}}}, {"breakpoints", json::array({{{"line", 8}}})}}},
        {"setExceptionBreakpoints", {{"filters", {"errors"}}}},
        {"configurationDone", json::object()},
        {"threads", json::object()},
        {"stackTrace", {{"threadId", 1}}},
        {"scopes", {{"frameId", 0}}},
        {"variables", {{"variablesReference", 1}}},
        {"evaluate", {{"expression", "ConPrint('evaluated')"}, {"frameId", 0}}},
        {"continue", {{"threadId", 1}}},
        {"next", {{"threadId", 1}}},
        {"stepIn", {{"threadId", 1}}},
        {"stepOut", {{"threadId", 1}}},
        {"pause", {{"threadId", 1}}},
        {"frobnicate", json::object()},
    };
    Strangers strangers;
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].first);
        // One new connection a round, so index `i` is the stranger of request `i`. A single think
        // has to accept it and answer.
        strangers.connect(1);
        int seq = strangers[i].post(requests[i].first, requests[i].second);
        VM_Think();
        json answer = strangers[i].response(seq);
        ASSERT_FALSE(answer.is_null());
        EXPECT_FALSE(answer["success"].get<bool>());
        EXPECT_EQ(answer["message"], "attach with the token first");
    }
    clear();
    EXPECT_EQ(VM_LoadScript("test"), 1);
    EXPECT_EQ(host.console.find("evaluated"), std::string::npos) << host.console;
    EXPECT_NE(host.console.find("done 82 42\n"), std::string::npos) << "no stop, no pause";
    EXPECT_FALSE(line_hook_set());
    // A variable that was never registered counts as 0, so the check holds both ways; a
    // configurationDone that got through would show as another value.
    EXPECT_EQ(registered_variables.count("ms_debug_configured") ? registered_variables["ms_debug_configured"]->value : 0,
              0.0f);
}

TEST_F(Debugger, TokensOtherThanTheServersAreRefused) {
    waiting_pipes.clear();
    std::string given = token;
    // Near misses in length and case, then values that are no strings at all: those must be
    // refused like a wrong token, not fail inside the json access.
    const std::vector<std::pair<const char *, json>> tokens = {
        {"empty", ""},
        {"wrong", "wrong"},
        {"one character short", given.substr(0, given.size() - 1)},
        {"one character more", given + "x"},
        {"in capitals", "SECRET-TOKEN"},
        {"oversized", std::string(15000, 's')},
        {"a number", 0},
        {"null", nullptr},
        {"an object", {{"token", token}}},
    };
    Strangers strangers;
    // Runs one round past the end of the list, for an attach without any token; `tokens[i]` is not
    // read in that round.
    for (size_t i = 0; i <= tokens.size(); ++i) {
        bool missing = i == tokens.size();
        SCOPED_TRACE(missing ? "missing" : tokens[i].first);
        strangers.connect(1);
        strangers[i].post("initialize");
        // The second message on this connection, so one think can still read it: before attach a
        // poll answers two.
        int seq = strangers[i].post("attach", missing ? json::object() : json{{"token", tokens[i].second}});
        VM_Think();
        // The refusal is queued before the server hangs up, so it can be read although the pipe is
        // closed by now.
        json answer = strangers[i].response(seq);
        ASSERT_FALSE(answer.is_null());
        EXPECT_FALSE(answer["success"].get<bool>());
        EXPECT_TRUE(strangers[i].server_closed()) << "closed after the refusal";
        EXPECT_FALSE(line_hook_set());
    }
}

// Each think takes one connection: at most max_waiting strangers are open
// at a time, and the editor behind all of them gets in.
TEST_F(Debugger, ThreeHundredConnectionsAtOnce) {
    waiting_pipes.clear();
    Strangers strangers;
    // Each stranger sends one harmless request and then stays silent, so it keeps its place until
    // the server drops it.
    strangers.connect(300, [](Client &c) { c.post("initialize"); });
    waiting_pipes.push_back(pipe);
    client->open(token);
    size_t most_open = 0;
    int thinks = 0;
    // The limit only ends the loop when the editor never gets in; 301 thinks are expected.
    for (; thinks < 1000 && !line_hook_set(); ++thinks) {
        VM_Think();
        most_open = std::max(most_open, strangers.open());
    }
    EXPECT_LE(most_open, mapscript::debug::max_waiting);
    // 300 strangers and the editor make 301. The think that accepts the editor must also read its
    // initialize and attach, or the count would be higher.
    EXPECT_EQ(thinks, 301) << "one connection a think";
    ASSERT_TRUE(line_hook_set()) << "the editor attached";
    EXPECT_TRUE(strangers.all_closed());
    // The same request is refused before attach, so success here shows that the editor is served
    // as an attached client.
    int threads = client->post("threads");
    VM_Think();
    EXPECT_TRUE(client->response(threads)["success"].get<bool>());
}

} // namespace
