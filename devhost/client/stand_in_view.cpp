// stand_in_view.cpp - a cheap procedural scene: gradient sky, gradient floor
// and perspective grid lines.
#include "stand_in_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace devhost {

namespace {

constexpr float grid_spacing = 8.0f;     // floor grid, world units
constexpr float grid_speed = 2.0f;       // world units per second of client time
constexpr float camera_height = 1.0f;
constexpr float line_width = 0.05f;      // of a grid cell

// Copying bytes fixes the memory order as red, green, blue, alpha on any byte order, which the row
// copies into the frame rely on.
uint32_t pixel_word(int r, int g, int b) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Lines straddle each multiple of grid_spacing, 0.4 units to either side. Taking floor keeps this
// true below zero: v = -0.2 leaves 0.975, which is on a line.
bool on_grid_line(float v) {
    float f = v / grid_spacing - std::floor(v / grid_spacing);
    return f < line_width || f > 1.0f - line_width;
}

uint32_t floor_colour(bool line, float shade) {
    const int base = line ? 150 : 70;
    return pixel_word(int(base * shade), int((base - 10) * shade), int((base - 30) * shade));
}

} // namespace

void StandInView::prepare(vgui::Rect area, vgui::Rect cut) {
    area_ = area;
    cut_ = cut;
    prepared_ = true;
    // Measured on the whole area, not the cut, so clipping at the frame edge does not shift the
    // perspective. An area from 0 to 480 puts it at 192.
    horizon_ = area.y0 + (area.y1 - area.y0) * 2 / 5;
    const float half_width = std::max(1.0f, (area.x1 - area.x0) / 2.0f);
    const int w = std::max(0, cut.x1 - cut.x0), h = std::max(0, cut.y1 - cut.y0);
    rows_.assign(static_cast<size_t>(w) * h, 0);
    line_fill_.assign(static_cast<size_t>(h), 0);
    depth_.assign(static_cast<size_t>(h), 0.0f);
    line_row_.assign(static_cast<size_t>(w), 0);
    for (int y = cut.y0; y < cut.y1; ++y) {
        uint32_t *row = rows_.data() + static_cast<size_t>(y - cut.y0) * w;
        if (y < horizon_) {
            float t = float(y - area.y0) / std::max(1, horizon_ - area.y0);
            std::fill_n(row, w, pixel_word(int(40 + 80 * t), int(70 + 90 * t), int(130 + 90 * t)));
            continue;
        }
        // Floor: project the pixel onto the ground plane.
        const float depth = camera_height * half_width / std::max(1, y - horizon_ + 1);
        // Depth 48 and beyond stays at 0.2, so the floor near the horizon is dim but never black.
        const float shade = std::clamp(1.0f - depth / 60.0f, 0.2f, 1.0f);
        depth_[static_cast<size_t>(y - cut.y0)] = depth;
        line_fill_[static_cast<size_t>(y - cut.y0)] = floor_colour(true, shade);
        for (int x = cut.x0; x < cut.x1; ++x) {
            float side = (x - (area.x0 + half_width)) / half_width * depth;
            row[x - cut.x0] = floor_colour(on_grid_line(side * 8.0f), shade);
        }
    }
}

void StandInView::draw(vgui::RgbaImage &frame, vgui::Rect area, float time) {
    const vgui::Rect cut = area.intersect({0, 0, frame.width, frame.height});
    if (cut.empty())
        return;
    // The cut is compared too, since a resized frame can change it while the area stays the same.
    if (!prepared_ || !(area == area_) || !(cut == cut_))
        prepare(area, cut);
    const int w = cut.x1 - cut.x0;
    for (int y = cut.y0; y < cut.y1; ++y) {
        const size_t index = static_cast<size_t>(y - cut.y0);
        const uint32_t *source = rows_.data() + index * w;
        // Sky rows hold depth 0, which would count as a grid line at time 0, so the horizon test
        // must come first. Time shifts all floor rows alike, and the pattern repeats every 4
        // seconds (8 units at 2 per second). The cached row is left untouched for later frames.
        if (y >= horizon_ && on_grid_line(depth_[index] * 8.0f + time * grid_speed)) {
            std::fill(line_row_.begin(), line_row_.end(), line_fill_[index]);
            source = line_row_.data();
        }
        std::memcpy(frame.at(cut.x0, y), source, static_cast<size_t>(w) * 4);
    }
}

} // namespace devhost
