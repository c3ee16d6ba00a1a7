// font_atlas.h - packing a font's 256 glyphs into the toolkit's bitmap font
// layout (vgui/bitmap_font_format.h).
#pragma once

#include "vgui/font.h"
#include "vgui/rgba_image.h"

namespace fontbake {

// The atlas image of `font`: the metrics row, then one cell per character.
// Glyph pixels left of the pen (a negative bearing) are moved onto the pen,
// and pixels beyond the cell are cut: cells are as wide as the widest glyph.
vgui::RgbaImage build_font_atlas(const vgui::Font &font);

} // namespace fontbake
