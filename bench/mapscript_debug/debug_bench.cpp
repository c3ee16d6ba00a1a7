// debug_bench.cpp - what an attached debugger costs a script that has no
// breakpoint in the function it runs: the same script in the same VM with a
// client attached (the line hook set, a breakpoint elsewhere in the script)
// and with none (the debugger's port closed), measured in turn within each
// iteration. The client is an in-process transport that never sends
// anything after its attach: the socket is read at each VM_Think, never
// inside the measured calls.
//
// Loads as in the guard's benchmark: a call-heavy Lua loop (the line hook's
// share per line), a loop of script API calls, and short entries through
// VM_CallFunction. Counters give the time per unit of each and the ratio
// attached / none.
#include "../mapscript_common/quiet_host.h"
#include "debug/debug_listener.h"
#include "debug/debug_vm.h"
#include "mapscript.h"
#include "vm/vm_state.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

namespace {

const char *const script =
    "local function step(x) return x + 1 end\n"
    "function loop() local s = 0 for i = 1, 20000 do s = step(s) end return s end\n"
    "function empty() end\n"
    "function api_loop() local v = vector(1, 2, 3) local s = vector(0, 0, 0)\n"
    "  for i = 1, 20000 do s = s + v * 0.5 end return s end\n"
    "function elsewhere()\n"
    "  return 1\n" // line 7: the breakpoint no measured call reaches
    "end\n";
constexpr int calls_per_loop = 20000;
constexpr int entries_per_block = 2000;
constexpr int breakpoint_line = 7;

char port_text[] = "4711";
ms_cvar port_variable{"ms_debug_port", port_text, 0, 0.0f, nullptr};
char token_text[] = "bench";
ms_cvar token_variable{"ms_debug_token", token_text, 0, 0.0f, nullptr};

ms_cvar *bench_cvar_get(const char *name) {
    if (std::strcmp(name, port_variable.name) == 0)
        return &port_variable;
    return std::strcmp(name, token_variable.name) == 0 ? &token_variable : nullptr;
}

void *load_script_text(const char *, int32_t *length) {
    char *copy = static_cast<char *>(std::malloc(std::strlen(script) + 1));
    std::strcpy(copy, script);
    if (length)
        *length = static_cast<int32_t>(std::strlen(copy));
    return copy;
}
void free_script_text(void *buffer) { std::free(buffer); }

// A client that attaches, sets one breakpoint and then stays quiet.
class QuietClient : public mapscript::debug::Transport {
public:
    QuietClient() {
        using nlohmann::json;
        inbox_.push_back({{"seq", 1}, {"type", "request"}, {"command", "initialize"}, {"arguments", json::object()}});
        inbox_.push_back({{"seq", 2}, {"type", "request"}, {"command", "attach"}, {"arguments", {{"token", "bench"}}}});
        json lines = json::array({{{"line", breakpoint_line}}});
        inbox_.push_back({{"seq", 3}, {"type", "request"}, {"command", "setBreakpoints"},
                          {"arguments", {{"source", {{"path", "scripts/bench.lua"}}}, {"breakpoints", lines}}}});
        inbox_.push_back({{"seq", 4}, {"type", "request"}, {"command", "configurationDone"}, {"arguments", json::object()}});
    }
    mapscript::debug::Receive receive(nlohmann::json &message, int) override {
        if (inbox_.empty())
            return mapscript::debug::Receive::none;
        message = std::move(inbox_.front());
        inbox_.pop_front();
        return mapscript::debug::Receive::message;
    }
    bool send(const nlohmann::json &) override { return true; }

private:
    std::deque<nlohmann::json> inbox_;
};

class QuietListener : public mapscript::debug::Listener {
public:
    std::unique_ptr<mapscript::debug::Transport> accept() override {
        if (accepted_)
            return nullptr;
        accepted_ = true;
        return std::make_unique<QuietClient>();
    }
    uint16_t port() const override { return 4711; }

private:
    bool accepted_ = false;
};

std::unique_ptr<mapscript::debug::Listener> open_quiet(uint16_t, std::string &) {
    return std::make_unique<QuietListener>();
}

std::chrono::nanoseconds thread_time() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// One VM with the script loaded; the port variable opens and closes the
// debugger at the next think.
class DebuggedVm {
public:
    DebuggedVm() {
        mapscript::debug::set_listener_opener(open_quiet);
        vm_process_attach();
        table_ = bench_host::quiet_table();
        table_.cvar_get = bench_cvar_get;
        table_.load_file = load_script_text;
        table_.free_file = free_script_text;
        VM_GiveFuncPtrs(&table_, &globals_);
        port_variable.value = 4711.0f;
        VM_LoadScript("bench"); // the debugger knows the script's lines
    }
    ~DebuggedVm() {
        vm_process_detach();
        mapscript::debug::set_listener_opener(nullptr);
    }
    DebuggedVm(const DebuggedVm &) = delete;
    DebuggedVm &operator=(const DebuggedVm &) = delete;

    template <class Body> std::chrono::nanoseconds timed(bool attached, Body body) {
        port_variable.value = attached ? 4711.0f : 0.0f;
        VM_Think(); // opens the port and attaches the client, or closes both
        auto start = thread_time();
        body();
        return thread_time() - start;
    }

private:
    ms_host_table table_{};
    ms_globals globals_{};
};

void report(benchmark::State &state, std::chrono::nanoseconds on, std::chrono::nanoseconds off, double units) {
    state.counters["attached_ns"] = static_cast<double>(on.count()) / units;
    state.counters["none_ns"] = static_cast<double>(off.count()) / units;
    state.counters["ratio"] = static_cast<double>(on.count()) / static_cast<double>(off.count());
}

template <class Body> void side_by_side(benchmark::State &state, Body body, double units_per_iteration) {
    DebuggedVm vm_under_test;
    std::chrono::nanoseconds on{}, off{};
    for (auto _ : state) {
        on += vm_under_test.timed(true, body);
        off += vm_under_test.timed(false, body);
    }
    report(state, on, off, static_cast<double>(state.iterations()) * units_per_iteration);
}

void BM_CallHeavyLoop_AttachedVsNone(benchmark::State &state) {
    side_by_side(state, [] { VM_CallFunction("loop"); }, calls_per_loop);
}
BENCHMARK(BM_CallHeavyLoop_AttachedVsNone)->Unit(benchmark::kMillisecond);

void BM_ApiLoop_AttachedVsNone(benchmark::State &state) {
    side_by_side(state, [] { VM_CallFunction("api_loop"); }, calls_per_loop);
}
BENCHMARK(BM_ApiLoop_AttachedVsNone)->Unit(benchmark::kMillisecond);

void BM_ShortEntries_AttachedVsNone(benchmark::State &state) {
    side_by_side(state, [] {
        for (int i = 0; i < entries_per_block; ++i)
            VM_CallFunction("empty");
    }, entries_per_block);
}
BENCHMARK(BM_ShortEntries_AttachedVsNone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
