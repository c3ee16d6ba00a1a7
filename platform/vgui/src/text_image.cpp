// text_image.cpp - measuring and drawing multi-line text.
#include "vgui/text_image.h"

#include "vgui/app.h"
#include "vgui/font.h"

#include <algorithm>
#include <string_view>

namespace vgui {

namespace {

// Calls fn(line, index) for each line of `text`; a '\r' before a line feed
// belongs to the line break, not to the line.
template <typename Fn> void for_each_line(std::string_view text, Fn fn) {
    // Text with no line feed makes one pass, so empty text still gives one empty line, and "a\n"
    // gives "a" and then an empty line.
    int index = 0;
    for (;;) {
        size_t end = text.find('\n');
        // On the last line end is npos, which substr clamps to the rest of the text.
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        fn(line, index++);
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

} // namespace

TextImage::TextImage(const char *text) { setText(text); }

void TextImage::setText(const char *text) {
    text_ = text ? text : "";
    updateSize();
}

void TextImage::setFont(Font *font) {
    font_ = font;
    updateSize();
}

// The scheme's font is looked up on each call and not stored in font_, so a null font_ keeps
// meaning "use the default".
Font *TextImage::getFont() const { return font_ ? font_ : App::getInstance()->getScheme()->getFont(); }

void TextImage::getTextSize(int &wide, int &tall) const {
    const Font &font = *getFont();
    int widest = 0, lines = 0;
    for_each_line(text_, [&](std::string_view line, int) {
        int w = 0;
        // Plain char may be signed; without the cast, codes above 127 would reach getGlyph as
        // negative values.
        for (char c : line)
            w += font.getGlyph(static_cast<unsigned char>(c)).advance;
        widest = std::max(widest, w);
        ++lines;
    });
    wide = widest;
    tall = lines * font.getTall();
}

void TextImage::updateSize() {
    int wide, tall;
    getTextSize(wide, tall);
    setSize(wide, tall);
}

void TextImage::paint(Panel *panel) {
    Font *font = getFont();
    drawSetTextFont(font);
    drawSetTextColor(color_);
    for_each_line(text_, [&](std::string_view line, int index) {
        // Lines are spaced by the same font height that getTextSize multiplies by, so the third
        // line starts at twice that height.
        drawSetTextPos(0, index * font->getTall());
        // The view points into text_ and ends at the line break, not at a terminator, so its
        // length has to be passed.
        drawPrintText(line.data(), static_cast<int>(line.size()));
    });
}

} // namespace vgui
