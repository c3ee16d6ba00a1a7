// debugger_sample_test.cpp - an editor's session with the dev host on the
// bundled sample: the dev host program started with --debug-port and
// --debug-wait, the test speaking the debug protocol over the socket.
//
// One run of the level covers the session: a wrong token refused; a stop on
// the line that prints "set up done" with its stack, a local, a global and an
// expression read; a step over that lands in the next script function the
// server calls (the Tick timer); a breakpoint in Tick hit when its timer runs
// again; and the client leaving while the script stands there, after which
// the level runs to its end. Its console then matches that of a run without
// a debugger, line for line, apart from the two lines about the debugger.
#include "dap_client.h"
#include "debug/debug_session.h"
#include "os/tcp_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <thread>

namespace {

using nlohmann::json;

// Enough game time for the timers of the level to have run twice: the dev
// host runs frames in real time with a debugger, so this is the test's cost.
const char *const level_frames = " --frames 25 --tick 0.1";

const char *const devhost_command = NW_BINARY_DIR "/devhost/devhost --game " NW_SOURCE_DIR
                                                  "/sample --plugins " NW_PLUGIN_DIR;

// The line of sample/scripts/courtyard.lua that prints "set up done", and the
// first line of its Tick function.
constexpr int set_up_done_line = 115;
constexpr int tick_line = 68;

// The first line a killable program prints: its process id (the shell
// that runs it becomes the program).
const char *const pid_line = "devhost-pid ";

// How long a dev host may take to end its level once the checks are done:
// a few seconds of real-time frames, on a machine whose cores are all busy.
constexpr int program_wait_ms = 30000;

// A program's console, read while it runs. A killable one is ended when it
// is destroyed unfinished: a dev host waiting for a debugger that a failed
// check never sends would hold the test to its time limit.
class Program {
public:
    explicit Program(const std::string &command, bool killable = false)
        : pipe_(popen(((killable ? "echo " + std::string(pid_line) + "$$; exec " : std::string()) + command + " 2>&1").c_str(),
                      "r")) {
        if (pipe_)
            reader_ = std::thread([this] {
                char line[4096];
                while (std::fgets(line, sizeof line, pipe_)) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    output_ += line;
                }
                ended_ = true;
            });
        if (killable) {
            std::string pid = wait_for(pid_line, dap_test::default_wait_ms);
            pid_ = pid.empty() ? 0 : std::atoi(pid.c_str());
        }
    }
    ~Program() {
        if (pipe_ && pid_ > 0)
            ::kill(pid_, SIGKILL);
        finish();
    }

    bool started() const { return pipe_ != nullptr; }
    std::string output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }
    // The text after `marker` on the first line holding it, once printed.
    std::string wait_for(const std::string &marker, int wait_ms) {
        for (int waited = 0;; waited += 20) {
            std::string text = output();
            size_t at = text.find(marker);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                return text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
            if (waited >= wait_ms)
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The exit status.
    // finish(), but a killable program still running after `wait_ms` is
    // killed first: a dev host that waits for ever fails the check that
    // called it, with its console, instead of holding the test.
    int finish_within(int wait_ms) {
        for (int waited = 0; pipe_ && !ended_ && waited < wait_ms; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pipe_ && !ended_ && pid_ > 0) {
            std::fprintf(stderr, "the program was still running after %d ms; killed\n", wait_ms);
            ::kill(pid_, SIGKILL);
        }
        return finish();
    }

    int finish() {
        if (!pipe_)
            return status_;
        if (reader_.joinable())
            reader_.join();
        int status = pclose(pipe_);
        pipe_ = nullptr;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

private:
    FILE *pipe_;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
    std::atomic<bool> ended_{false}; // the program closed its output
    int status_ = -1;
    pid_t pid_ = 0;
};

// A port nobody listens on right now.
uint16_t free_port() {
    std::string error;
    os::TcpSocket probe = os::tcp_listen_loopback(0, error);
    uint16_t port = os::tcp_local_port(probe);
    os::tcp_close(probe);
    return port;
}

// The console without the lines about the debugger.
std::string without_debugger_lines(const std::string &text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("mapscript: debugger listening on ", 0) != 0 && line != "devhost: waiting for a debugger to attach" &&
            line.rfind(pid_line, 0) != 0)
            out += line + "\n";
    return out;
}

// The dev host with `options`, --debug-wait and a free port, once it
// printed its token. A port found free may be taken before the dev host
// binds it (other tests listen and connect beside this one): it then says
// it cannot listen, and another port is tried.
struct Debugged {
    std::unique_ptr<Program> program;
    uint16_t port = 0;
    std::string token;
};

Debugged start_debugged(const std::string &options) {
    Debugged d;
    for (int attempt = 0; attempt < 3 && d.token.empty(); ++attempt) {
        d.port = free_port();
        d.program = std::make_unique<Program>(std::string(devhost_command) + options + " --debug-wait --debug-port " +
                                                  std::to_string(d.port),
                                              true);
        std::string listening = "mapscript: debugger listening on 127.0.0.1:" + std::to_string(d.port) + ", token ";
        for (int waited = 0; waited < dap_test::default_wait_ms && d.token.empty(); waited += 20) {
            d.token = d.program->wait_for(listening, 0);
            if (d.program->output().find("debugger cannot listen") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return d;
}

json source() { return {{"path", "scripts/courtyard.lua"}}; }

json first_frame(dap_test::DapClient &client) {
    json trace = client.request("stackTrace", {{"threadId", 1}});
    if (trace.is_null() || !trace["success"].get<bool>() || trace["body"]["stackFrames"].empty())
        return json::object();
    return trace["body"]["stackFrames"][0];
}

// The variables of one scope of the top frame, by name.
json scope_variable(dap_test::DapClient &client, const std::string &scope, const std::string &name) {
    json scopes = client.request("scopes", {{"frameId", 0}});
    for (const json &s : scopes["body"]["scopes"]) {
        if (s["name"] != scope)
            continue;
        json vars = client.request("variables", {{"variablesReference", s["variablesReference"]}});
        for (const json &v : vars["body"]["variables"])
            if (v["name"] == name)
                return v;
    }
    return json::object();
}

TEST(DebuggerOnTheSample, AnEditorStopsStepsReadsAndLeaves) {
    Program plain(std::string(devhost_command) + level_frames);
    ASSERT_EQ(plain.finish(), 0);

    Debugged started = start_debugged(level_frames);
    Program &debugged = *started.program;
    uint16_t port = started.port;
    std::string token = started.token;
    ASSERT_EQ(token.size(), 32u) << debugged.output();

    std::string error;
    {
        dap_test::DapClient stranger;
        ASSERT_TRUE(stranger.connect(port, error)) << error;
        ASSERT_TRUE(stranger.request("initialize", {{"adapterID", "test"}})["success"].get<bool>());
        json refused = stranger.request("attach", {{"token", "0123456789abcdef0123456789abcdef"}});
        ASSERT_FALSE(refused.is_null());
        EXPECT_FALSE(refused["success"].get<bool>());
        EXPECT_TRUE(stranger.wait_closed());
    }

    dap_test::DapClient editor;
    ASSERT_TRUE(editor.connect(port, error)) << error;
    json capabilities = editor.request("initialize", {{"adapterID", "test"}});
    EXPECT_TRUE(capabilities["body"]["supportsConfigurationDoneRequest"].get<bool>());
    ASSERT_TRUE(editor.request("attach", {{"token", token}})["success"].get<bool>());
    EXPECT_FALSE(editor.wait_event("initialized").is_null());
    json set = editor.request("setBreakpoints",
                              {{"source", source()}, {"breakpoints", {{{"line", set_up_done_line}}, {{"line", tick_line}}}}});
    EXPECT_TRUE(set["body"]["breakpoints"][0]["verified"].get<bool>());
    ASSERT_TRUE(editor.request("configurationDone")["success"].get<bool>());

    // The main body, at the line that prints "set up done".
    json stopped = editor.wait_event("stopped");
    ASSERT_FALSE(stopped.is_null()) << debugged.output();
    EXPECT_EQ(stopped["body"]["reason"], "breakpoint");
    json frame = first_frame(editor);
    EXPECT_EQ(frame["name"], "main chunk of courtyard.lua");
    EXPECT_EQ(frame["line"], set_up_done_line);
    EXPECT_EQ(frame["source"]["path"], "scripts/courtyard.lua");
    EXPECT_EQ(scope_variable(editor, "Locals", "eye")["value"], "(0,0,64)");
    EXPECT_EQ(scope_variable(editor, "Globals", "ticks")["value"], "0");
    json sum = editor.request("evaluate", {{"expression", "difficulty.value * 10 + ticks"}, {"frameId", 0}});
    EXPECT_EQ(sum["body"]["result"], "20");
    EXPECT_EQ(debugged.output().find("set up done"), std::string::npos) << "paused before the line ran";

    // Step over: the main body ends; the next script line run is Tick's.
    ASSERT_TRUE(editor.request("next", {{"threadId", 1}})["success"].get<bool>());
    stopped = editor.wait_event("stopped");
    EXPECT_EQ(stopped["body"]["reason"], "step");
    frame = first_frame(editor);
    EXPECT_EQ(frame["name"], "Tick");
    EXPECT_EQ(frame["line"], tick_line);
    EXPECT_NE(debugged.output().find("set up done"), std::string::npos);

    // On to Tick's breakpoint at its timer's next run.
    ASSERT_TRUE(editor.request("continue", {{"threadId", 1}})["success"].get<bool>());
    stopped = editor.wait_event("stopped");
    EXPECT_EQ(stopped["body"]["reason"], "breakpoint");
    EXPECT_EQ(first_frame(editor)["line"], tick_line);
    EXPECT_EQ(editor.request("evaluate", {{"expression", "ticks"}, {"frameId", 0}})["body"]["result"], "1");

    // The editor goes away while the script stands still: it runs on.
    editor.close();
    EXPECT_EQ(debugged.finish_within(program_wait_ms), 0) << debugged.output();
    EXPECT_EQ(without_debugger_lines(debugged.output()), plain.output());
}

// Strangers at the port before the editor: one silent, one that streams
// requests without the token, one that trickles half a header. The dev host
// waits for a debugger, so it polls all along; the editor attaches past
// them, the strangers are closed, and the level runs to its end.
TEST(DebuggerOnTheSample, StrangersAtThePortDoNotKeepTheEditorOut) {
    Debugged started = start_debugged(" --frames 5 --tick 0.05");
    Program &debugged = *started.program;
    uint16_t port = started.port;
    std::string token = started.token;
    ASSERT_EQ(token.size(), 32u) << debugged.output();

    std::string error;
    dap_test::DapClient silent, streaming, trickling;
    ASSERT_TRUE(silent.connect(port, error)) << error;
    ASSERT_TRUE(streaming.connect(port, error)) << error;
    ASSERT_TRUE(trickling.connect(port, error)) << error;
    std::string requests;
    for (int i = 0; i < 200; ++i)
        requests += mapscript::debug::frame_message({{"seq", i + 1}, {"type", "request"}, {"command", "threads"}});
    ASSERT_TRUE(streaming.send_raw(requests));
    ASSERT_TRUE(trickling.send_raw("Content-Len"));

    dap_test::DapClient editor;
    ASSERT_TRUE(editor.connect(port, error)) << error;
    ASSERT_FALSE(editor.request("initialize", {{"adapterID", "test"}}).is_null()) << debugged.output();
    json attached = editor.request("attach", {{"token", token}});
    ASSERT_FALSE(attached.is_null());
    EXPECT_TRUE(attached["success"].get<bool>());
    ASSERT_TRUE(editor.request("configurationDone")["success"].get<bool>());
    EXPECT_TRUE(silent.wait_closed());
    EXPECT_TRUE(streaming.wait_closed());
    EXPECT_TRUE(trickling.wait_closed());
    int refused = 0;
    for (json answer = streaming.wait_response(0); !answer.is_null(); answer = streaming.wait_response(0))
        refused += answer["success"] == false;
    EXPECT_LE(refused, mapscript::debug::max_messages_before_attach) << "of 200 requests without the token";
    editor.close();
    EXPECT_EQ(debugged.finish_within(program_wait_ms), 0) << debugged.output();
}

} // namespace
