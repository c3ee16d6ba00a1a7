// freetype_glyphs.h - rendering a font file's glyphs with FreeType (internal).
#pragma once

#include "glyph_set.h"

#include <memory>
#include <string>

namespace vgui {

// Renders the 256 Windows-1251 glyphs of the font file at `path`, scaled so
// that ascent plus descent is `tall` pixels; null when the file cannot be
// used.
std::unique_ptr<GlyphSet> render_font_file(const std::string &path, int tall);

// A font with no drawable glyphs, used when no font file can be found: every
// printable character advances half the height, so layouts stay sensible.
std::unique_ptr<GlyphSet> blank_glyphs(int tall);

} // namespace vgui
