// gldriver_bench.cpp - what forwarding through the driver shim costs.
//
// Each benchmark calls one system entry of the tests' recording system
// library two ways, side by side: through the shim's export (one extra
// indirect jump) and straight through a function pointer, as an engine
// without the shim would. Calls alternate in short blocks so that both ways
// see the same machine (frequency changes and other processes hit both
// alike); the counters give nanoseconds per call for each way and the ratio
// shim / direct, whose goal is 1.05 or less.
#include "gl/gl_types.h"
#include "os/module.h"
#include "os/system_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr char shim_path[] = NW_PLUGIN_DIR "/opengl32.dll";
constexpr char system_path[] = NW_GL_SYSTEM_DIR "/opengl32.dll";

// Calls per block: long enough for the clock to resolve (tens of
// microseconds), short enough that both ways share the machine's state.
constexpr int block_calls = 4096;

// The thread's own CPU time: the machine is shared, and time spent while
// another process runs must not count against either way.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    static duration now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};
using Clock = ThreadCpuClock;
using Vertex3f = void (*)(GLfloat, GLfloat, GLfloat);
using Color4ub = void (*)(GLubyte, GLubyte, GLubyte, GLubyte);

os::Module *shim = nullptr;
os::Module *system_library = nullptr;

template <class Function>
Function entry(os::Module *module, const char *name) {
    return reinterpret_cast<Function>(os::module_symbol(module, name));
}

// Runs `block(function)` for both ways in turn and reports both per-call
// times and their ratio.
template <class Function, class Block>
void side_by_side(benchmark::State &state, const char *name, Block block) {
    const auto through_shim = entry<Function>(shim, name);
    const auto direct = entry<Function>(system_library, name);
    Clock::duration shim_time{}, direct_time{};
    for (auto _ : state) {
        const auto start = Clock::now();
        block(through_shim);
        const auto middle = Clock::now();
        block(direct);
        direct_time += Clock::now() - middle;
        shim_time += middle - start;
    }
    const double calls = static_cast<double>(state.iterations()) * block_calls;
    const double shim_ns = std::chrono::duration<double, std::nano>(shim_time).count() / calls;
    const double direct_ns = std::chrono::duration<double, std::nano>(direct_time).count() / calls;
    state.counters["shim_ns"] = shim_ns;
    state.counters["direct_ns"] = direct_ns;
    state.counters["ratio"] = direct_ns > 0 ? shim_ns / direct_ns : 0;
}

void BM_Vertex3f(benchmark::State &state) {
    side_by_side<Vertex3f>(state, "glVertex3f", [](Vertex3f vertex) {
        for (int i = 0; i < block_calls; ++i) {
            float x = static_cast<float>(i);
            benchmark::DoNotOptimize(x);
            vertex(x, 1.0f, 2.0f);
        }
    });
}

void BM_Color4ub(benchmark::State &state) {
    side_by_side<Color4ub>(state, "glColor4ub", [](Color4ub color) {
        for (int i = 0; i < block_calls; ++i) {
            GLubyte r = static_cast<GLubyte>(i);
            benchmark::DoNotOptimize(r);
            color(r, 20, 30, 40);
        }
    });
}

// Repeated so the median ratio, not one lucky or unlucky run, is read.
constexpr int repetitions = 5;

BENCHMARK(BM_Vertex3f)->Repetitions(repetitions)->ReportAggregatesOnly();
BENCHMARK(BM_Color4ub)->Repetitions(repetitions)->ReportAggregatesOnly();

} // namespace

int main(int argc, char **argv) {
    if (!os::set_system_directory(NW_GL_SYSTEM_DIR))
        return 1;
    system_library = os::module_load(system_path);
    shim = os::module_load_attached(shim_path);
    if (!system_library || !shim) {
        std::fprintf(stderr, "cannot load the libraries: %s\n", os::module_error());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    os::module_free_attached(shim);
    os::module_free(system_library);
    return 0;
}
