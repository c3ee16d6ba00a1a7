// rgba_image.h - a pixel image: rows top to bottom, 4 bytes R, G, B, A each.
//
// Unlike toolkit colours, the A byte here is ordinary opacity (255 opaque), the
// form that files, compositing and PNG use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vgui {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t *at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const uint8_t *at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

} // namespace vgui
