// window_bench.cpp - showing one frame in the frame window (the copy into
// the window's image, then its paint when the window serves its events)
// against one memcpy of the frame, side by side in short blocks
// (side_by_side.h).
//
//   --size=<w>x<h>   the frame and the window (640x480 when not given)
//
// It runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another:
// the paint goes to memory, and the display's own transfer is not counted.
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include "framewindow/frame_window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int screen_w = 640, screen_h = 480;

class Ignored : public framewindow::WindowEvents {
    void key(int, bool, bool) override {}
    void character(uint32_t) override {}
    void mouse_move(int, int) override {}
    void mouse_button(framewindow::MouseButton, bool) override {}
    void resized(int, int) override {}
    void close_requested() override {}
};

framewindow::FrameWindow &window() {
    static Ignored events;
    static framewindow::FrameWindow *shown = [] {
        std::string why;
        auto made = framewindow::open_frame_window("bench", screen_w, screen_h, events, why);
        if (!made) {
            std::fprintf(stderr, "no window: %s\n", why.c_str());
            std::exit(1);
        }
        made->serve(std::chrono::nanoseconds::zero());
        return made.release(); // lives to the end, as the dev host's does
    }();
    return *shown;
}

void BM_ShowFrame(benchmark::State &state) {
    framewindow::FrameWindow &w = window();
    std::vector<uint8_t> frame(static_cast<size_t>(screen_w) * screen_h * 4, 0x80);
    std::vector<uint8_t> copy(frame.size());
    bench_ratio::side_by_side(state, bench_ratio::side{1, [&] {
                                                           frame[0] ^= 1; // a new frame every time
                                                           w.show({frame.data(), screen_w, screen_h});
                                                           w.serve(std::chrono::nanoseconds::zero());
                                                       }},
                              bench_ratio::side{1, [&] {
                                                    std::memcpy(copy.data(), frame.data(), frame.size());
                                                    benchmark::DoNotOptimize(copy.data());
                                                    benchmark::ClobberMemory();
                                                }});
}
BENCHMARK(BM_ShowFrame);

} // namespace

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i)
        if (std::sscanf(argv[i], "--size=%dx%d", &screen_w, &screen_h) != 2)
            rest.push_back(argv[i]);
    int count = static_cast<int>(rest.size());
    static char label[96];
    std::snprintf(label, sizeof label, "%dx%d frame shown in the window / memcpy of the frame", screen_w, screen_h);
    return bench_ratio::run_and_compare(count, rest.data(), {{label, "BM_ShowFrame"}},
                                        "ratios (window / memcpy, CPU time; median of the runs [lowest, highest]):");
}
