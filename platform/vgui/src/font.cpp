// font.cpp - the two kinds of font behind one class.
#include "vgui/font.h"

#include "bitmap_font.h"
#include "freetype_glyphs.h"
#include "vgui/system_fonts.h"

namespace vgui {

namespace {

constexpr int bold_weight = 700; // the Windows weight of a bold face

// Never returns null: if no file is found or it can't be rendered, blank glyphs stand in, so text
// still has a size. At height 16 each printable byte then advances 8 pixels. The weight picks the
// file here: 700 asks for a bold face, 699 for a regular one.
std::unique_ptr<GlyphSet> system_glyphs(const char *name, int tall, int weight, bool italic) {
    std::string path = find_font_file(name, weight >= bold_weight ? FontWeight::bold : FontWeight::regular,
                                      italic ? FontSlant::italic : FontSlant::upright);
    std::unique_ptr<GlyphSet> set = render_font_file(path, tall);
    return set ? std::move(set) : blank_glyphs(tall);
}

} // namespace

Font::Font(const char *name, int tall, int wide, float rotation, int weight, bool italic, bool underline,
           bool strikeout, bool symbol)
    : name_(name ? name : ""), glyphs_(system_glyphs(name, tall, weight, italic)) {}

Font::Font(const char *name, const void *data, int length, int tall, int wide, float rotation, int weight,
           bool italic, bool underline, bool strikeout, bool symbol)
    : name_(name ? name : "") {
    // When the data parses, the cell height comes from the image and `tall` is ignored.
    if (data && length > 0)
        glyphs_ = read_bitmap_font({static_cast<const uint8_t *>(data), static_cast<size_t>(length)});
    // Must be set before the fallback below fills glyphs_, or a system font would count as a
    // bitmap one.
    bitmap_ = glyphs_ != nullptr;
    if (!glyphs_)
        glyphs_ = system_glyphs(name, tall, weight, italic);
}

Font::Font(const char *name, std::unique_ptr<GlyphSet> glyphs) : name_(name ? name : ""), glyphs_(std::move(glyphs)) {}

// Unlike the public constructors, this has no fallback: an unreadable file gives null.
std::unique_ptr<Font> Font::fromFile(const char *name, const std::string &path, int tall, int weight) {
    std::unique_ptr<GlyphSet> glyphs = render_font_file(path, tall, weight);
    if (!glyphs)
        return nullptr;
    return std::unique_ptr<Font>(new Font(name, std::move(glyphs)));
}

Font::~Font() = default;

// Sums advances on a single line; null or empty text gives width 0 but the full height.
void Font::getTextSize(const char *text, int &wide, int &tall) const {
    wide = 0;
    tall = glyphs_->tall;
    for (const char *p = text; p && *p; ++p)
        wide += getGlyph(static_cast<unsigned char>(*p)).advance;
}

int Font::getTall() const { return glyphs_->tall; }

const Glyph &Font::getGlyph(unsigned char c) const { return glyphs_->glyphs[c]; }

} // namespace vgui
