// freetype_glyphs.h - rendering a font file's glyphs with FreeType (internal).
#pragma once

#include "glyph_set.h"

#include <memory>
#include <string>

namespace vgui {

// Renders the 256 Windows-1251 glyphs of the font file at `path`, scaled so
// that ascent plus descent is `tall` pixels; null when the file cannot be
// used. A weight above 0 (100 to 900) sets a variable font's weight axis, or
// emboldens a face that is not bold itself when it asks for bold (700 and
// more); 0 draws the face as it is.
std::unique_ptr<GlyphSet> render_font_file(const std::string &path, int tall, int weight = 0);

// A font with no drawable glyphs, used when no font file can be found: every
// printable character advances half the height, so layouts stay sensible.
std::unique_ptr<GlyphSet> blank_glyphs(int tall);

} // namespace vgui
