// gl_forward_bench.cpp - what a forwarded call costs on a real driver: the
// same OpenGL call made through the shim (this program's opengl32 import,
// with nightdrv.dll beside it as opengl32.dll) and straight to the system
// folder's opengl32.dll, in alternating blocks so that both sides see the
// same machine load. Prints the ratio shim / system of the summed block
// times and of the block medians.
//
// Google Benchmark has no Windows build here (the distribution ships it for
// Linux only), so the blocks are timed with the performance counter.
#include "gl_window.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Calls per block: long enough that the counter's resolution is noise,
// short enough that a scheduler hiccup spoils one block, not the run.
constexpr int calls_per_block = 20000;
constexpr int blocks_per_side = 200;

using IsEnabled = GLboolean(WINAPI *)(GLenum);

// One block of calls through `entry`; ticks of the performance counter.
long long time_block(IsEnabled entry) {
    LARGE_INTEGER start, end;
    unsigned sink = 0;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < calls_per_block; ++i)
        sink += entry(GL_DEPTH_TEST);
    QueryPerformanceCounter(&end);
    // Keeps the calls from being dropped; never true (GL_DEPTH_TEST is off).
    if (sink == 0xFFFFFFFFu)
        std::puts("");
    return end.QuadPart - start.QuadPart;
}

double median(std::vector<long long> values) {
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[values.size() / 2]);
}
} // namespace

int main() {
    PIXELFORMATDESCRIPTOR request = low_colour_request();
    GlWindow window;
    if (!window.open(request)) {
        std::fprintf(stderr, "gl_forward_bench: %s\n", window.error().c_str());
        return 1;
    }
    const std::string system_path = system_opengl_path();
    const IsEnabled through_import = glIsEnabled;
    HMODULE system = GetModuleHandleA(system_path.c_str());
    const auto straight =
        system ? reinterpret_cast<IsEnabled>(reinterpret_cast<void *>(GetProcAddress(system, "glIsEnabled"))) : nullptr;
    if (!straight) {
        std::fprintf(stderr, "gl_forward_bench: %s is not loaded or lacks glIsEnabled\n", system_path.c_str());
        return 1;
    }
    const std::string import_path = module_path_of(reinterpret_cast<const void *>(through_import));
    std::printf("imports answered by %s\nsystem library      %s\n", import_path.c_str(), system_path.c_str());
    if (through_import == straight)
        std::printf("note: the import is the system entry itself (no shim in front)\n");

    std::vector<long long> shim_blocks, system_blocks;
    time_block(through_import); // warm both paths once
    time_block(straight);
    for (int block = 0; block < blocks_per_side; ++block) {
        // Alternate which side goes first, so neither always follows the other.
        if (block % 2 == 0) {
            shim_blocks.push_back(time_block(through_import));
            system_blocks.push_back(time_block(straight));
        } else {
            system_blocks.push_back(time_block(straight));
            shim_blocks.push_back(time_block(through_import));
        }
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    long long shim_total = 0, system_total = 0;
    for (long long t : shim_blocks)
        shim_total += t;
    for (long long t : system_blocks)
        system_total += t;
    const double calls = static_cast<double>(calls_per_block) * blocks_per_side;
    const double ns_per_tick = 1e9 / static_cast<double>(frequency.QuadPart);
    std::printf("glIsEnabled through the shim: %.2f ns/call\n", shim_total * ns_per_tick / calls);
    std::printf("glIsEnabled straight:         %.2f ns/call\n", system_total * ns_per_tick / calls);
    std::printf("ratio shim/system (sum):      %.4f\n", static_cast<double>(shim_total) / system_total);
    std::printf("ratio shim/system (median):   %.4f\n", median(shim_blocks) / median(system_blocks));
    return 0;
}
