// frame_bench.cpp - painting one client frame of the dev host (its stand-in
// view of the game, the UI library's HUD over it, the console's notify lines
// and the cursor) against one memset of a frame of the same size, side by
// side in short blocks (side_by_side.h): the frame is painted at memory speed
// when the ratio is a small number.
//
//   hud         the sample's HUD after a few frames of play
//   hud_menu    the same with the gate's keypad menu open over it
//   hud_boxes   the same with ten message boxes shown over it (and the menu)
//
// The UI library builds its viewport for the first screen it sees, so one
// run paints one size: --size=<w>x<h> (640x480 when not given).
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include "client/client_host.h"
#include "console.h"
#include "game_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int screen_w = 640, screen_h = 480;

// The sample's client, loaded once for the whole run.
struct Client {
    devhost::Console console;
    devhost::GameFolder game{NW_SOURCE_DIR "/sample"};
    devhost::ClientHost host{console, game, devhost::ClientOptions{screen_w, screen_h, "maps/courtyard.bsp"}};

    Client() {
        console.set_echo(false);
        if (!host.load_plugin(NW_PLUGIN_DIR "/hudkit.so")) {
            std::fprintf(stderr, "%s", console.log().c_str());
            std::exit(1);
        }
        for (const char *line : {"set_state 2 85", "set_state 3 40", "set_state 8 24", "set_state 6 90"})
            console.execute(line);
        frames(10);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            host.run_frame(0.1f);
            console.run_queue();
        }
    }
};

Client &client() {
    static Client *c = new Client; // lives to the end: the library keeps its panels
    return *c;
}

void paint_against_memset(benchmark::State &state) {
    devhost::ClientHost &host = client().host;
    std::vector<uint8_t> plain(static_cast<size_t>(screen_w) * screen_h * 4);
    bench_ratio::side_by_side(state, bench_ratio::side{1, [&] { benchmark::DoNotOptimize(host.render_frame().pixels.data()); }},
                              bench_ratio::side{1, [&] {
                                                    std::memset(plain.data(), 0, plain.size());
                                                    benchmark::DoNotOptimize(plain.data());
                                                    benchmark::ClobberMemory();
                                                }});
}

void BM_HudFrame(benchmark::State &state) { paint_against_memset(state); }
BENCHMARK(BM_HudFrame);

void BM_HudFrameMenu(benchmark::State &state) {
    static bool shown = [] {
        client().console.execute("menu_keypad 1934 COURTYARD_GATE_CODE gate gate_alarm");
        client().frames(10); // faded in
        return true;
    }();
    benchmark::DoNotOptimize(shown);
    paint_against_memset(state);
}
BENCHMARK(BM_HudFrameMenu);

void BM_HudFrameTenBoxes(benchmark::State &state) {
    static bool shown = [] {
        for (int i = 0; i < 10; ++i)
            client().console.execute("msgbox COURTYARD_ALARM COURTYARD_TITLE 0");
        client().frames(10); // faded in
        return true;
    }();
    benchmark::DoNotOptimize(shown);
    paint_against_memset(state);
}
BENCHMARK(BM_HudFrameTenBoxes);

} // namespace

int main(int argc, char **argv) {
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i)
        if (std::sscanf(argv[i], "--size=%dx%d", &screen_w, &screen_h) != 2)
            rest.push_back(argv[i]);
    int count = static_cast<int>(rest.size());
    static char label_hud[96], label_menu[96], label_boxes[96];
    std::snprintf(label_hud, sizeof label_hud, "%dx%d HUD frame / memset of the frame", screen_w, screen_h);
    std::snprintf(label_menu, sizeof label_menu, "%dx%d HUD frame, keypad menu / memset", screen_w, screen_h);
    std::snprintf(label_boxes, sizeof label_boxes, "%dx%d HUD frame, ten boxes / memset", screen_w, screen_h);
    return bench_ratio::run_and_compare(count, rest.data(),
                                        {{label_hud, "BM_HudFrame"},
                                         {label_menu, "BM_HudFrameMenu"},
                                         {label_boxes, "BM_HudFrameTenBoxes"}},
                                        "ratios (frame / memset, CPU time; median of the runs [lowest, highest]):");
}
