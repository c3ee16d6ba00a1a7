// debug_attach.cpp - an editor attaching to a running dev host over the
// debugger's socket, as a program of its own (the dev host under Wine is
// another process): the protocol client of the VM's tests, driven through
// one session on the bundled sample.
//
//   debug_attach <port> <token>
//
// A wrong token is refused first; then the editor attaches, sets a
// breakpoint on the line that prints "set up done", waits there, reads an
// expression of the paused main body, and leaves while the script stands
// still, after which the dev host runs the level to its end. Prints one
// "debug_attach: ..." line per step and exits 0 when all held, 1 with the
// failed step otherwise.
#include "dap_client.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using nlohmann::json;

// The line of sample/scripts/courtyard.lua that prints "set up done".
constexpr int set_up_done_line = 115;

// Each wait is a bound, never a measure: a dev host under Wine on a machine
// whose cores are all busy answers in its own time.
constexpr int wait_ms = 60000;

int failed(const std::string &step, const json &got) {
    std::printf("debug_attach: FAILED %s (got %s)\n", step.c_str(), got.dump().c_str());
    std::fflush(stdout);
    return 1;
}

bool succeeded(const json &response) {
    return response.is_object() && response.value("success", false);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: debug_attach <port> <token>\n", stderr);
        return 2;
    }
    const auto port = static_cast<std::uint16_t>(std::atoi(argv[1]));
    const std::string token = argv[2];
    std::string error;

    {
        dap_test::DapClient stranger;
        if (!stranger.connect(port, error, wait_ms))
            return failed("connecting: " + error, json());
        stranger.request("initialize", {{"adapterID", "test"}}, wait_ms);
        json refused = stranger.request("attach", {{"token", std::string(token.size(), '0')}}, wait_ms);
        if (refused.is_null() || succeeded(refused) || !stranger.wait_closed(wait_ms))
            return failed("a wrong token refused", refused);
        std::puts("debug_attach: a wrong token was refused");
    }

    dap_test::DapClient editor;
    if (!editor.connect(port, error, wait_ms))
        return failed("connecting: " + error, json());
    json capabilities = editor.request("initialize", {{"adapterID", "test"}}, wait_ms);
    if (!succeeded(capabilities))
        return failed("initialize", capabilities);
    json attached = editor.request("attach", {{"token", token}}, wait_ms);
    if (!succeeded(attached))
        return failed("attach", attached);
    json set = editor.request("setBreakpoints",
                              {{"source", {{"path", "scripts/courtyard.lua"}}},
                               {"breakpoints", {{{"line", set_up_done_line}}}}},
                              wait_ms);
    if (!succeeded(set) || !set["body"]["breakpoints"][0].value("verified", false))
        return failed("setBreakpoints", set);
    json done = editor.request("configurationDone", json::object(), wait_ms);
    if (!succeeded(done))
        return failed("configurationDone", done);
    std::puts("debug_attach: attached");

    json stopped = editor.wait_event("stopped", wait_ms);
    if (stopped.is_null() || stopped["body"].value("reason", "") != "breakpoint")
        return failed("a stop at the breakpoint", stopped);
    json trace = editor.request("stackTrace", {{"threadId", 1}}, wait_ms);
    if (!succeeded(trace) || trace["body"]["stackFrames"].empty())
        return failed("stackTrace", trace);
    json frame = trace["body"]["stackFrames"][0];
    if (frame.value("line", 0) != set_up_done_line || frame["source"].value("path", "") != "scripts/courtyard.lua")
        return failed("the stop's line", frame);
    json sum = editor.request("evaluate", {{"expression", "difficulty.value * 10 + ticks"}, {"frameId", 0}}, wait_ms);
    if (!succeeded(sum) || sum["body"].value("result", "") != "20")
        return failed("evaluate", sum);
    std::printf("debug_attach: stopped at scripts/courtyard.lua:%d, difficulty.value * 10 + ticks = 20\n",
                set_up_done_line);

    // The editor goes away while the script stands still: it runs on.
    editor.close();
    std::puts("debug_attach: left");
    return 0;
}
