// field_set.cpp - CHudkit_FieldSet.
#include "panels/field_set.h"

#include "display/design_grid.h"

#include <algorithm>

namespace hudkit {

namespace {
// Design units: the top edge runs `lead` before the caption's gap, and the
// gap leaves `margin` on each side of the caption.
constexpr int margin = 5;
constexpr int lead = 10;
} // namespace

CHudkit_FieldSet::CHudkit_FieldSet(const char *caption, int x, int y, int wide, int tall)
    : CHudkit_Panel(x, y, wide, tall) {
    setText(caption);
    setBorderEnabled(true);
}

void CHudkit_FieldSet::paintBackground() {
    corner_ = std::max(corner_size_, min_corner);
    drawFrame(0, 0, getWide(), getTall());
}

void CHudkit_FieldSet::drawFrame(int x0, int y0, int x1, int y1) {
    const int p5 = scale_x(margin), p10 = scale_x(lead), c = corner_;
    int r, g, b, a;
    getFgColor(r, g, b, a);
    drawSetColor(r, g, b, a);
    if (border_) {
        const int yt = y0 + text_tall_ / 2;
        drawFilledRect(x0 + c, yt, x0 + c + p10, yt + 1);
        drawFilledRect(x0 + text_wide_ + 2 * p5 + c + p10, yt, x1 - c, yt + 1);
        drawFilledRect(x0 + c, y1 - 1, x1 - c, y1);
        drawFilledRect(x0, yt + c, x0 + 1, y1 - c);
        drawFilledRect(x1 - 1, yt + c, x1, y1 - c);
        outlineCornerPixels(x0, yt, x1, y1);
    }
    if (text_length_ != 0)
        drawText(text_, x0 + p10 + c + p5, y0, r, g, b, a, font_index_, true);
}

} // namespace hudkit
