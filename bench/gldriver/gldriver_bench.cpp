// gldriver_bench.cpp - what forwarding through the driver shim costs.
//
// Each pair calls the same system entry of the tests' recording system
// library, once through the shim's export (one extra indirect jump) and once
// straight through a function pointer, as an engine without the shim would.
// The ratio shim / direct is printed at the end; the goal is 1.05 or less.
#include "gl/gl_types.h"
#include "os/module.h"
#include "os/system_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char shim_path[] = NW_PLUGIN_DIR "/opengl32.dll";
constexpr char system_path[] = NW_GL_SYSTEM_DIR "/opengl32.dll";

using Vertex3f = void (*)(GLfloat, GLfloat, GLfloat);
using Color4ub = void (*)(GLubyte, GLubyte, GLubyte, GLubyte);

struct Libraries {
    os::Module *shim = nullptr;
    os::Module *system = nullptr;
};

Libraries libraries;

template <class Function>
Function entry(os::Module *module, const char *name) {
    return reinterpret_cast<Function>(os::module_symbol(module, name));
}

template <class Function>
void run_vertex3f(benchmark::State &state, Function vertex) {
    float x = 0.5f;
    for (auto _ : state) {
        vertex(x, 1.0f, 2.0f);
        benchmark::DoNotOptimize(x);
    }
}

template <class Function>
void run_color4ub(benchmark::State &state, Function color) {
    GLubyte r = 10;
    for (auto _ : state) {
        color(r, 20, 30, 40);
        benchmark::DoNotOptimize(r);
    }
}

void BM_Vertex3f_Shim(benchmark::State &s) { run_vertex3f(s, entry<Vertex3f>(libraries.shim, "glVertex3f")); }
void BM_Vertex3f_Direct(benchmark::State &s) { run_vertex3f(s, entry<Vertex3f>(libraries.system, "glVertex3f")); }
void BM_Color4ub_Shim(benchmark::State &s) { run_color4ub(s, entry<Color4ub>(libraries.shim, "glColor4ub")); }
void BM_Color4ub_Direct(benchmark::State &s) { run_color4ub(s, entry<Color4ub>(libraries.system, "glColor4ub")); }

BENCHMARK(BM_Vertex3f_Direct);
BENCHMARK(BM_Vertex3f_Shim);
BENCHMARK(BM_Color4ub_Direct);
BENCHMARK(BM_Color4ub_Shim);

// Keeps each run's time per iteration so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratios() const {
        for (const char *call : {"BM_Vertex3f", "BM_Color4ub"}) {
            const auto shim = times_.find(std::string(call) + "_Shim");
            const auto direct = times_.find(std::string(call) + "_Direct");
            if (shim != times_.end() && direct != times_.end() && direct->second > 0)
                std::printf("%s shim/direct ratio: %.3f (target <= 1.05)\n", call + 3,
                            shim->second / direct->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv) {
    if (!os::set_system_directory(NW_GL_SYSTEM_DIR))
        return 1;
    libraries.system = os::module_load(system_path);
    libraries.shim = os::module_load_attached(shim_path);
    if (!libraries.system || !libraries.shim) {
        std::fprintf(stderr, "cannot load the libraries: %s\n", os::module_error());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    os::module_free_attached(libraries.shim);
    os::module_free(libraries.system);
    return 0;
}
