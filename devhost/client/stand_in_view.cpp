// stand_in_view.cpp - a cheap procedural scene: gradient sky, gradient floor
// and perspective grid lines.
#include "stand_in_view.h"

#include <algorithm>
#include <cmath>

namespace devhost {

namespace {

constexpr float grid_spacing = 8.0f;     // floor grid, world units
constexpr float grid_speed = 2.0f;       // world units per second of client time
constexpr float camera_height = 1.0f;
constexpr float line_width = 0.05f;      // of a grid cell

void put(vgui::RgbaImage &frame, int x, int y, int r, int g, int b) {
    uint8_t *p = frame.at(x, y);
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(b);
    p[3] = 255;
}

bool on_grid_line(float v) {
    float f = v / grid_spacing - std::floor(v / grid_spacing);
    return f < line_width || f > 1.0f - line_width;
}

} // namespace

void draw_stand_in_view(vgui::RgbaImage &frame, vgui::Rect area, float time) {
    vgui::Rect r = area.intersect({0, 0, frame.width, frame.height});
    const int horizon = area.y0 + (area.y1 - area.y0) * 2 / 5;
    const float half_width = std::max(1.0f, (area.x1 - area.x0) / 2.0f);
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            if (y < horizon) {
                float t = float(y - area.y0) / std::max(1, horizon - area.y0);
                put(frame, x, y, int(40 + 80 * t), int(70 + 90 * t), int(130 + 90 * t));
                continue;
            }
            // Floor: project the pixel onto the ground plane.
            float depth = camera_height * half_width / std::max(1, y - horizon + 1);
            float side = (x - (area.x0 + half_width)) / half_width * depth;
            float forward = depth * 8.0f + time * grid_speed;
            float shade = std::clamp(1.0f - depth / 60.0f, 0.2f, 1.0f);
            bool line = on_grid_line(side * 8.0f) || on_grid_line(forward);
            int base = line ? 150 : 70;
            put(frame, x, y, int(base * shade), int((base - 10) * shade), int((base - 30) * shade));
        }
    }
}

} // namespace devhost
