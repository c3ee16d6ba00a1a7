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
