// window_layout.h - what the launcher window shows and where: its size,
// colours, labels and drop-down boxes, as plain data for the window to build.
//
// Positions and sizes are pixels of the client area; captions are UTF-8.
#pragma once

#include "choices.h"

#include <string_view>
#include <vector>

namespace launcher {

inline constexpr int client_width = 361;
inline constexpr int client_height = 432;
inline constexpr std::string_view ApplicationTitle = "Nightwell: Emberfall";
// The modification's web page, opened by a click on the title.
inline constexpr std::string_view web_page_address = "https://brassmoor.example/nightwell/";

struct Rgb {
    int red, green, blue;
};
inline constexpr Rgb window_colour{77, 77, 77};
inline constexpr Rgb aqua{0, 255, 255};
inline constexpr Rgb white{255, 255, 255};

// The pixel size of the window's own font, which the boxes use too.
inline constexpr int window_font_pixels = 11;

// Fade-in: every tick adds a step until the window is nearly opaque, then it
// snaps to fully opaque: from 0 that is 25 ticks, a quarter second.
inline constexpr int fade_interval_ms = 10;
inline constexpr int fade_step = 10;
inline constexpr int nearly_opaque = 245;
inline constexpr int fully_opaque = 255;

// The opacity after one more tick of the fade; the fade is over once this
// returns fully_opaque.
constexpr int fade_next_opacity(int opacity) {
    if (opacity <= nearly_opaque)
        opacity += fade_step;
    return opacity >= nearly_opaque ? fully_opaque : opacity;
}

// What a label does: the three action labels react to the mouse.
enum class LabelRole { Caption, Title, Exit, Continue };

struct LabelSpec {
    const char *name;
    int left, top, width, height;
    const char *caption;
    int font_pixels;
    Rgb colour;
    LabelRole role;
};

struct BoxSpec {
    int number; // ComboBox<number>
    int left, top, width, height;
    std::vector<const char *> items;
};

// Every label, in the order they are created.
const std::vector<LabelSpec> &label_specs();

// Box 1 to 11, in number order, which is also the tab order.
const std::vector<BoxSpec> &box_specs();

} // namespace launcher
