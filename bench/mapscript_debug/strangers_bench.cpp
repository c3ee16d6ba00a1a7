// strangers_bench.cpp - what clients at the debugger's port cost one think
// of the shipped plug-in (build/plugins/mapscript.so, loaded by path as the
// game server loads it): the port open with nobody connected against the
// port under each kind of client tried.
//
// The clients run on a thread of their own, as another program on the
// machine would:
//   - streaming strangers: max_waiting + 1 connections at a time, each
//     sending requests of the largest body a connection may send before it
//     attaches, without the token and without reading; each is closed by
//     the server and opened again at once (every poll takes a new one);
//   - silent strangers: the same number of connections that send nothing,
//     opened again once closed;
//   - an attached editor that streams threads requests as fast as the
//     server answers them (it reads its answers, so no send waits).
// Each iteration is one think. Counters: think_us (mean), p99_us and max_us
// (the longest think of the run: the stall a frame sees, preemption by
// other programs included) and vs_quiet, the mean against that of the quiet
// port measured first in the same process. The streaming strangers send
// their bodies as one long string, or as thousands of small numbers.
#include "../mapscript_common/loaded_plugin.h"
#include "dap_client.h"
#include "debug/debug_doorway.h"
#include "debug/debug_framing.h"
#include "debug/debug_session.h"
#include "os/tcp_socket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

const char *const script = "function f() end\n";

char port_text[8] = "0";
ms_cvar port_variable{"ms_debug_port", port_text, 0, 0.0f, nullptr};
char token_text[] = "nightwell-bench-token";
ms_cvar token_variable{"ms_debug_token", token_text, 0, 0.0f, nullptr};

ms_cvar *bench_cvar_get(const char *name) {
    if (std::strcmp(name, port_variable.name) == 0)
        return &port_variable;
    return std::strcmp(name, token_variable.name) == 0 ? &token_variable : nullptr;
}

[[noreturn]] void fail(const std::string &why) {
    std::fprintf(stderr, "bench_mapscript_debug_strangers: %s\n", why.c_str());
    std::exit(1);
}

bench_host::loaded_plugin &plugin() {
    static bench_host::loaded_plugin *p = new bench_host::loaded_plugin(script, bench_cvar_get);
    return *p;
}

// Opens the plug-in's port once, on a free one.
uint16_t port() {
    static uint16_t open = [] {
        std::string error;
        os::TcpSocket probe = os::tcp_listen_loopback(0, error);
        uint16_t free = probe == os::tcp_none ? 0 : os::tcp_local_port(probe);
        os::tcp_close(probe);
        if (free == 0)
            fail("no free port on 127.0.0.1: " + error);
        std::snprintf(port_text, sizeof port_text, "%u", unsigned{free});
        port_variable.value = static_cast<float>(free);
        plugin().think();
        return free;
    }();
    return open;
}

// One request whose body is `size` bytes: its argument one long string, or
// (many_values) an array of as many small numbers as fit, the costlier
// kind to parse.
std::string request_of_size(std::size_t size, bool many_values) {
    std::string head = "{\"seq\":1,\"type\":\"request\",\"command\":\"threads\",\"arguments\":{\"pad\":";
    std::string tail = "}}";
    std::string pad;
    std::size_t room = size - head.size() - tail.size();
    if (many_values) {
        pad = "[0";
        while (pad.size() + 3 <= room)
            pad += ",0";
        pad += "]";
    } else {
        pad = "\"" + std::string(room - 2, 'p') + "\"";
    }
    return mapscript::debug::frame_message(json::parse(head + pad + tail));
}

// Every message a stranger may send before it is closed, and one more.
std::string stranger_stream(bool many_values) {
    std::string blob;
    for (int i = 0; i <= mapscript::debug::max_messages_before_attach; ++i)
        blob += request_of_size(mapscript::debug::max_body_before_attach, many_values);
    return blob;
}

// The strangers' program: keeps its connections open, sending `blob` on
// each new one, until stopped.
class strangers {
public:
    explicit strangers(std::string blob) : blob_(std::move(blob)) {
        thread_ = std::thread([this] { run(); });
    }
    ~strangers() {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        std::vector<os::TcpSocket> open(mapscript::debug::max_waiting + 1, os::tcp_none);
        char sink[4096];
        while (!stop_) {
            for (os::TcpSocket &s : open) {
                if (s != os::tcp_none && os::tcp_read(s, sink, sizeof sink, 0) < 0) {
                    os::tcp_close(s); // the server closed it
                    s = os::tcp_none;
                }
                if (s == os::tcp_none && !stop_) {
                    std::string error;
                    s = os::tcp_connect_loopback(port(), error);
                    if (s != os::tcp_none && !blob_.empty() && !os::tcp_write_all(s, blob_.data(), blob_.size(), 50)) {
                        os::tcp_close(s);
                        s = os::tcp_none;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        for (os::TcpSocket s : open)
            os::tcp_close(s);
    }

    std::string blob_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// An attached editor streaming threads requests, reading every answer.
class streaming_editor {
public:
    streaming_editor() {
        std::string error;
        if (!client_.connect(port(), error))
            fail("cannot connect: " + error);
        exchange("initialize");
        exchange("attach", {{"token", token_text}});
        thread_ = std::thread([this] {
            std::string burst;
            for (int i = 0; i < 64; ++i)
                burst += mapscript::debug::frame_message({{"seq", i + 1}, {"type", "request"}, {"command", "threads"}});
            while (!stop_ && !client_.closed()) {
                client_.send_raw(burst);
                for (int i = 0; i < 64 && !stop_; ++i)
                    client_.wait_response(100);
            }
        });
    }
    ~streaming_editor() {
        stop_ = true;
        thread_.join();
        client_.close();
        for (int i = 0; i < 4; ++i)
            plugin().think(); // the session ends; the next run starts with a free port
    }

private:
    json exchange(const std::string &command, const json &arguments = json::object()) {
        std::int64_t seq = client_.send_request(command, arguments);
        for (int i = 0; i < 5000; ++i) {
            plugin().think();
            json answer = client_.wait_response_to(seq, 1);
            if (!answer.is_null())
                return answer;
        }
        fail("no answer to " + command);
    }

    dap_test::DapClient client_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double quiet_mean_us = 0;

// Times every think of the run; the counters as the file's banner says.
void time_thinks(benchmark::State &state, bool quiet) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        plugin().think();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (times.empty())
        return;
    double total_us = 0;
    for (double t : times)
        total_us += t;
    double mean = total_us / static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    if (quiet)
        quiet_mean_us = mean;
    state.counters["think_us"] = mean;
    // A think preempted by another program on a busy machine shows in the
    // longest one; the 99th percentile shows what the clients cost.
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["max_us"] = times.back();
    if (quiet_mean_us > 0)
        state.counters["vs_quiet"] = mean / quiet_mean_us;
}

void BM_Think_QuietPort(benchmark::State &state) {
    port();
    time_thinks(state, true);
}
BENCHMARK(BM_Think_QuietPort)->Iterations(20000);

void BM_Think_StreamingStrangers(benchmark::State &state) {
    port();
    strangers clients(stranger_stream(false));
    time_thinks(state, false);
}
BENCHMARK(BM_Think_StreamingStrangers)->Iterations(20000);

void BM_Think_StreamingStrangersManyValues(benchmark::State &state) {
    port();
    strangers clients(stranger_stream(true));
    time_thinks(state, false);
}
BENCHMARK(BM_Think_StreamingStrangersManyValues)->Iterations(20000);

void BM_Think_SilentStrangers(benchmark::State &state) {
    port();
    strangers clients("");
    time_thinks(state, false);
}
BENCHMARK(BM_Think_SilentStrangers)->Iterations(20000);

void BM_Think_AttachedEditorStreaming(benchmark::State &state) {
    port();
    streaming_editor editor;
    time_thinks(state, false);
}
BENCHMARK(BM_Think_AttachedEditorStreaming)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
