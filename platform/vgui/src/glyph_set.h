// glyph_set.h - the 256 glyphs of a font and its height (internal).
#pragma once

#include "vgui/font.h"

#include <array>

namespace vgui {

struct GlyphSet {
    int tall = 0;
    std::array<Glyph, 256> glyphs;
};

} // namespace vgui
