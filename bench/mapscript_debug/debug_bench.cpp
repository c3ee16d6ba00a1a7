// debug_bench.cpp - what an attached debugger costs a script that has no
// breakpoint in the function it runs, measured on the shipped plug-in
// (build/plugins/mapscript.so, loaded by path as the game server loads it;
// loaded_plugin.h).
//
// Before each "attached" block the host opens the debugger's port (its
// ms_debug_port and ms_debug_token variables) and a real client connects
// over the socket (the tests' protocol client, dap_client.h): initialize,
// attach with the token, one breakpoint in a function the measured ones
// never call (so the debugger watches every call for one that holds it),
// configurationDone.
// Before each "none" block the port variable goes to 0, which closes the
// port and the session: no debugger at all. The plug-in has no thread of
// its own, so every request is served by a VM_Think the benchmark calls
// while it waits, as a host's frames would; all of that stays outside the
// time, which holds only the script calls (side_by_side.h).
//
// Three loads: a call-heavy Lua loop (the line hook's share per line), a
// loop of script API calls, and short entries through VM_CallFunction.
//
// The bound: with a breakpoint in a loaded script the debugger must see
// every call, and Lua 5.1 tells a call only to a hook. So the same loop on
// a bare state of the same shared Lua library (bare_lua.h), with a call
// hook that returns at once and with one that takes the called function's
// identity as the debugger does (lua_getinfo "f" and lua_topointer), each
// against no hook: what no debugger on the library's public interface can
// go below.
//
// Counters: vm_ns and alt_ns per entry attached and with none, and their
// ratio; the program prints the median ratios after its table.
#include "../mapscript_common/bare_lua.h"
#include "../mapscript_common/loaded_plugin.h"
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"
#include "dap_client.h"
#include "os/tcp_socket.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using nlohmann::json;
using nlohmann::literals::operator""_json_pointer;

const char *const script =
    "local function step(x) return x + 1 end\n"
    "function loop() local s = 0 for i = 1, 20000 do s = step(s) end return s end\n"
    "function empty() end\n"
    "function api_loop() local v = vector(1, 2, 3) local s = vector(0, 0, 0)\n"
    "  for i = 1, 20000 do s = s + v * 0.5 end return s end\n"
    "function elsewhere()\n"
    "  return 1\n" // line 7: the breakpoint no measured call reaches
    "end\n";
constexpr int breakpoint_line = 7;

// Entries per block of the short-entry load: about a millisecond, like one
// call of the loops. Each attached block costs a connection whose closed end
// waits out TIME_WAIT, so blocks far shorter than the attach would pile up
// tens of thousands of them in a long run.
constexpr int entries_per_block = 20000;

// How long the client waits for the plug-in's answer to one request while
// it pumps VM_Think: it answers at the first think, so running out means the
// debugger is not there; the program then ends saying so.
constexpr int answer_wait_ms = 5000;
// One look at the socket between two thinks.
constexpr int poll_wait_ms = 1;

char port_text[8] = "0";
ms_cvar port_variable{"ms_debug_port", port_text, 0, 0.0f, nullptr};
char token_text[] = "nightwell-bench-token";
ms_cvar token_variable{"ms_debug_token", token_text, 0, 0.0f, nullptr};

ms_cvar *bench_cvar_get(const char *name) {
    if (std::strcmp(name, port_variable.name) == 0)
        return &port_variable;
    return std::strcmp(name, token_variable.name) == 0 ? &token_variable : nullptr;
}

// What a host's console does on "ms_debug_port <port>".
void set_port(uint16_t port) {
    std::snprintf(port_text, sizeof port_text, "%u", unsigned{port});
    port_variable.value = static_cast<float>(port);
}

[[noreturn]] void fail(const std::string &why) {
    std::fprintf(stderr, "bench_mapscript_debug: %s\n", why.c_str());
    std::exit(1);
}

// A loopback port nobody listens on now. The variable has no "any free
// port": 0 means no debugger.
uint16_t free_port() {
    std::string error;
    os::TcpSocket probe = os::tcp_listen_loopback(0, error);
    uint16_t port = probe == os::tcp_none ? 0 : os::tcp_local_port(probe);
    os::tcp_close(probe);
    if (port == 0)
        fail("no free port on 127.0.0.1: " + error);
    return port;
}

bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = new bench_host::loaded_plugin(script, bench_cvar_get);
    return *p;
}

// The editor's side: a client attached for one block at a time.
class debugger_client {
public:
    debugger_client() : port_(free_port()) {}

    // Opens the port and goes through an editor's start of a session.
    void attach() {
        set_port(port_);
        plugin().think(); // the plug-in opens the port
        // Loaded again while the port is open, as a level that starts after
        // the debugger listens: the debugger knows the script's lines, so its
        // breakpoint is one the running functions could reach.
        plugin().load();
        client_ = std::make_unique<dap_test::DapClient>();
        std::string error;
        if (!client_->connect(port_, error, answer_wait_ms))
            fail("cannot connect to the plug-in's debugger on 127.0.0.1:" + std::to_string(port_) + ": " + error);
        exchange("initialize", {{"adapterID", "bench"}});
        exchange("attach", {{"token", token_text}});
        json lines = json::array({{{"line", breakpoint_line}}});
        json set = exchange("setBreakpoints", {{"source", {{"path", "scripts/bench.lua"}}}, {"breakpoints", lines}});
        if (!set.value("/body/breakpoints/0/verified"_json_pointer, false))
            fail("the breakpoint on line " + std::to_string(breakpoint_line) + " was not taken: " + set.dump());
        exchange("configurationDone");
    }

    // Port 0: the plug-in closes the session and the port at its next think.
    void detach() {
        set_port(0);
        plugin().think();
        client_.reset();
    }

private:
    // Sends a request and thinks until its answer came; ends the program
    // when it fails or does not come.
    json exchange(const std::string &command, const json &arguments = json::object()) {
        int64_t seq = client_->send_request(command, arguments);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_wait_ms);
        for (;;) {
            plugin().think();
            json answer = client_->wait_response_to(seq, poll_wait_ms);
            if (!answer.is_null()) {
                if (!answer.is_object() || !answer.value("success", false))
                    fail("the plug-in's debugger refused " + command + ": " + answer.dump());
                return answer;
            }
            if (client_->closed())
                fail("the plug-in's debugger closed the connection at " + command);
            if (std::chrono::steady_clock::now() > deadline)
                fail("no answer to " + command + " within " + std::to_string(answer_wait_ms) + " ms");
        }
    }

    uint16_t port_;
    std::unique_ptr<dap_test::DapClient> client_;
};

debugger_client &editor() {
    static debugger_client *client = new debugger_client;
    return *client;
}

// Attached against none, `calls` calls of `function` per block.
void attached_against_none(benchmark::State &state, const char *function, int calls) {
    bench_host::loaded_plugin *vm = &plugin();
    auto call = [vm, function] { benchmark::DoNotOptimize(vm->call(function)); };
    bench_ratio::side_by_side(state, bench_ratio::prepared_side{[] { editor().attach(); }, calls, call},
                              bench_ratio::prepared_side{[] { editor().detach(); }, calls, call});
}

void BM_CallHeavyLoop_AttachedVsNone(benchmark::State &state) { attached_against_none(state, "loop", 1); }
BENCHMARK(BM_CallHeavyLoop_AttachedVsNone)->Unit(benchmark::kMillisecond);

void BM_ApiLoop_AttachedVsNone(benchmark::State &state) { attached_against_none(state, "api_loop", 1); }
BENCHMARK(BM_ApiLoop_AttachedVsNone)->Unit(benchmark::kMillisecond);

void BM_ShortEntries_AttachedVsNone(benchmark::State &state) {
    attached_against_none(state, "empty", entries_per_block);
}
BENCHMARK(BM_ShortEntries_AttachedVsNone)->Unit(benchmark::kMillisecond);

// Hooks of the bound: one that returns at once, one that takes the
// function's identity (left on the hook's stack, which Lua puts back).
void hook_returning_at_once(lua_State *, lua_Debug *) {}

void hook_taking_identity(lua_State *L, lua_Debug *ar) {
    lua_getinfo(L, "f", ar);
    benchmark::DoNotOptimize(lua_topointer(L, -1));
}

void bare_hook_against_none(benchmark::State &state, lua_Hook hook) {
    bench_host::bare_lua bare(script);
    lua_State *L = bare.state();
    auto call = [&bare] { benchmark::DoNotOptimize(bare.call("loop")); };
    bench_ratio::side_by_side(state, bench_ratio::prepared_side{[L, hook] { lua_sethook(L, hook, LUA_MASKCALL, 0); }, 1, call},
                              bench_ratio::prepared_side{[L] { lua_sethook(L, nullptr, 0, 0); }, 1, call});
}

void BM_CallHeavyLoop_BareEmptyCallHookVsNone(benchmark::State &state) {
    bare_hook_against_none(state, hook_returning_at_once);
}
BENCHMARK(BM_CallHeavyLoop_BareEmptyCallHookVsNone)->Unit(benchmark::kMillisecond);

void BM_CallHeavyLoop_BareIdentityCallHookVsNone(benchmark::State &state) {
    bare_hook_against_none(state, hook_taking_identity);
}
BENCHMARK(BM_CallHeavyLoop_BareIdentityCallHookVsNone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv,
        {{"call-heavy Lua loop: attached / none", "BM_CallHeavyLoop_AttachedVsNone"},
         {"script API loop: attached / none", "BM_ApiLoop_AttachedVsNone"},
         {"short entries: attached / none", "BM_ShortEntries_AttachedVsNone"},
         {"bound, bare Lua: call hook returning at once / none", "BM_CallHeavyLoop_BareEmptyCallHookVsNone"},
         {"bound, bare Lua: call hook taking the function / none", "BM_CallHeavyLoop_BareIdentityCallHookVsNone"}},
        "ratios (debugger client attached / none, CPU time; median of the runs [lowest, highest]); the\n"
        "bounds are the call-heavy loop on a bare state of the same Lua library:");
}
