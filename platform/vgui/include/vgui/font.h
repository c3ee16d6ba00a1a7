// font.h - a font: 256 single-byte glyphs and their advance widths.
//
// Two kinds, told apart by the constructor:
// - the system font: Font(name, tall, ...) draws the installed font that
//   fontconfig matches to `name` ("Arial" is Liberation Sans), scaled so that
//   ascent plus descent is `tall` pixels; a weight of 700 or more picks the
//   bold face and `italic` the italic one;
// - the bitmap font: Font(name, data, length, ...) reads a TGA image in the
//   bitmap font layout (vgui/bitmap_font_format.h). The data is copied, so the
//   caller may release it. When the data is not such an image the font falls
//   back to the system font `name` at `tall`; isBitmapFont() tells which.
// Bytes are Windows-1251 text, the code page of the kit's texts.
// `wide`, `rotation`, `underline`, `strikeout` and `symbol` are accepted and
// ignored: nothing in the kit asks for them.
#pragma once

#include "vgui/rgba_image.h"
#include "vgui/vgui_api.h"

#include <memory>
#include <string>

namespace vgui {

// One character: its pixels (white or coloured, A = coverage), with the top
// row at the top of the text line and the left column `offset_x` pixels from
// the pen; the pen then moves `advance` pixels.
struct Glyph {
    int advance = 0;
    int offset_x = 0;
    RgbaImage image;
};

struct GlyphSet;

class VGUI_API Font {
public:
    Font(const char *name, int tall, int wide, float rotation, int weight, bool italic, bool underline,
         bool strikeout, bool symbol);
    Font(const char *name, const void *data, int length, int tall, int wide, float rotation, int weight,
         bool italic, bool underline, bool strikeout, bool symbol);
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
    std::string name_;
    bool bitmap_ = false;
    std::unique_ptr<GlyphSet> glyphs_;
};

} // namespace vgui
