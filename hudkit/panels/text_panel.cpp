// text_panel.cpp - CHudkit_TextPanel.
#include "panels/text_panel.h"

#include "display/current_theme.h"
#include "resources/font_list.h"

#include "vgui/font.h"

#include <cstring>
#include <vector>

namespace hudkit {

namespace {

constexpr int invisible = 255; // alpha: the toolkit counts transparency

} // namespace

// The base constructor applies only its own colours, before text_image_ exists. The call here runs
// this class's version, which needs the image.
CHudkit_TextPanel::CHudkit_TextPanel(int x, int y, int wide, int tall)
    : CHudkit_Panel(x, y, wide, tall), text_image_(std::make_unique<vgui::TextImage>("")) {
    text_image_->setFont(getFont(0));
    changeColor();
}

void CHudkit_TextPanel::setWrap(bool on) { wrap_ = on; }

void CHudkit_TextPanel::setText(const char *text) {
    if (!text)
        text = "";
    if (!wrap_) {
        text_image_->setText(text);
        return;
    }
    const size_t length = std::strlen(text);
    // Wrapping works in place and lengthens the text with line feeds and hyphens, so it runs on a
    // larger copy: 5 characters get 12 bytes.
    std::vector<char> buffer(wrapped_capacity(length), '\0');
    std::memcpy(buffer.data(), text, length);
    wrapText(buffer.data(), static_cast<int>(length));
    text_image_->setText(buffer.data());
}

void CHudkit_TextPanel::setFont(int index) {
    font_index_ = index;
    text_image_->setFont(getFont(index));
}

// Measures each byte value as a one-character string, so a line's width is the sum of its single
// characters' widths. The panel's current width is the limit.
void CHudkit_TextPanel::wrapText(char *text, int length) {
    vgui::Font *font = getFont(font_index_);
    CharWidths widths;
    int tall = 0;
    char one[2] = {};
    for (int c = 0; c < 256; ++c) {
        one[0] = static_cast<char>(c); // byte 0 measures the empty text
        font->getTextSize(one, widths[c], tall);
    }
    // The qualification selects the free function; the plain name would find this member instead.
    hudkit::wrapText(text, length, getWide(), widths);
}

bool CHudkit_TextPanel::isVowel(unsigned char c) { return hudkit::isVowel(c); }

bool CHudkit_TextPanel::isBreakAfter(const unsigned char *word, int n, int i) {
    return hudkit::isBreakAfter(word, n, i);
}

bool CHudkit_TextPanel::tryHyphenate(unsigned char *word, int n, const CharWidths &widths, int available,
                                     int *rest) {
    return hudkit::tryHyphenate(word, n, widths, available, rest);
}

// The image keeps its own colour and must be faded separately. The background is cleared last
// because the base version sets it from the theme.
void CHudkit_TextPanel::changeColor() {
    int r, g, b, a;
    current_theme().getPrimaryFontColor(alt_colors_, r, g, b, a);
    text_image_->setColor(vgui::Color(r, g, b, faded_alpha(a)));
    CHudkit_Panel::changeColor();
    setBgColor(0, 0, 0, invisible);
}

// The image is painted after the base, so the text lies over any border.
void CHudkit_TextPanel::paintBackground() {
    CHudkit_Panel::paintBackground();
    text_image_->doPaint(this);
}

} // namespace hudkit
