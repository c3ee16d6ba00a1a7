// font.h - a font: 256 single-byte glyphs and their advance widths.
//
// Two kinds, told apart by the constructor:
// - the system font: Font(name, tall, ...) draws the installed font that
//   fontconfig matches to `name` ("Arial" is Liberation Sans), scaled so that
//   ascent plus descent is `tall` pixels; a weight of 700 or more picks the
//   bold face and `italic` the italic one;
// - the bitmap font: Font(name, data, length, ...) reads a TGA image in the
//   bitmap font layout (vgui/bitmap_font_format.h). The data is decoded at
//   once and not kept, so the caller may release it. When the data is not
//   such an image the font falls back to the system font `name` at `tall`;
//   isBitmapFont() tells which, and a caller loading a font file should treat
//   false as a failed load.
// Bytes are Windows-1251 text, the code page of the kit's texts.
// `wide`, `rotation`, `underline`, `strikeout` and `symbol` are accepted and
// ignored: nothing in the kit asks for them.
#pragma once

#include "vgui/vgui_api.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vgui {

// One character: its coverage mask, one byte a pixel (0 blank, 255 fully
// inked), drawn in the text colour. The mask's top row lies at the top of the
// text line and its left column `offset_x` pixels from the pen; the pen then
// moves `advance` pixels. A byte a pixel rather than RGBA because a large
// font set is tens of thousands of glyph pixels per character row.
struct Glyph {
    int advance = 0;
    int offset_x = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage; // width * height bytes, top row first

    uint8_t coverageAt(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

struct GlyphSet;

class VGUI_API Font {
public:
    Font(const char *name, int tall, int wide, float rotation, int weight, bool italic, bool underline,
         bool strikeout, bool symbol);
    Font(const char *name, const void *data, int length, int tall, int wide, float rotation, int weight,
         bool italic, bool underline, bool strikeout, bool symbol);
    // A font drawn from one font file (TrueType or OpenType) that FreeType
    // reads; `weight` as render_font_file takes it (0: the face as it is).
    // Null when the file is no font FreeType reads.
    static std::unique_ptr<Font> fromFile(const char *name, const std::string &path, int tall, int weight);
    ~Font();
    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;

    // Width of one line of text (line feeds are ordinary characters here)
    // and the font's height. A null text measures as empty.
    void getTextSize(const char *text, int &wide, int &tall) const;
    int getTall() const;
    const char *getName() const { return name_.c_str(); }
    bool isBitmapFont() const { return bitmap_; }
    const Glyph &getGlyph(unsigned char c) const;

private:
    Font(const char *name, std::unique_ptr<GlyphSet> glyphs);

    std::string name_;
    bool bitmap_ = false;
    std::unique_ptr<GlyphSet> glyphs_;
};

} // namespace vgui
