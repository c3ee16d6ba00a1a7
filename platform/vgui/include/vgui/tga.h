// tga.h - reading and writing Truevision TGA images.
//
// The reader takes the true-colour kinds only: uncompressed (type 2) and
// run-length encoded (type 10), 24 or 32 bits a pixel, any origin corner; a
// colour map, if present, is skipped. Anything else - other types, zero or
// oversized dimensions, truncated data, run-length packets that overrun the
// image - is refused, and the reader never looks past the end of its input.
// 24-bit images come out opaque.
//
// The writer makes 32-bit top-left images, uncompressed or run-length
// encoded; the font baker uses it, and tests use it to build fixtures.
#pragma once

#include "vgui/rgba_image.h"
#include "vgui/vgui_api.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vgui {

// Largest width or height accepted; real UI images are far smaller, and the
// bound keeps a forged header from asking for gigabytes.
inline constexpr int tga_max_dimension = 8192;
// Limit on the whole image, 64 MiB of pixels: beyond any UI image.
inline constexpr size_t tga_max_pixels = size_t{16} * 1024 * 1024;

// What decode_tga found besides the pixels.
struct TgaDetails {
    std::string refusal;    // why the data was refused; empty on success
    int bits_per_pixel = 0; // 24 or 32 on success
};

// Decodes `data`; on refusal returns nothing.
VGUI_API std::optional<RgbaImage> decode_tga(std::span<const uint8_t> data, TgaDetails *details = nullptr);

enum class TgaEncoding { uncompressed, run_length };

VGUI_API std::vector<uint8_t> encode_tga(const RgbaImage &image, TgaEncoding encoding);

} // namespace vgui
