// bitmap_font.h - reading a bitmap font image into glyphs (internal).
#pragma once

#include "glyph_set.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vgui {

// The glyphs of a TGA image in the bitmap font layout, or null when the data
// is not a TGA image of that layout (see vgui/bitmap_font_format.h).
std::unique_ptr<GlyphSet> read_bitmap_font(std::span<const uint8_t> data);

} // namespace vgui
