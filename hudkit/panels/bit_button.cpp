// bit_button.cpp - CHudkit_BitButton.
#include "panels/bit_button.h"

#include "display/current_theme.h"
#include "resources/image_loader.h"

namespace hudkit {

// Adds a tinted picture to a button: setImage picks it, and paintBackground draws it one pixel
// inside the edges before the panel's own background painting, which therefore lands on top.
CHudkit_BitButton::CHudkit_BitButton(const char *image_name, const char *text, int mode, int x, int y, int wide,
                                     int tall)
    : CHudkit_Button(text, mode, x, y, wide, tall) {
    setImage(image_name);
}

// A null name is treated like an empty one, and either drops the current picture.
void CHudkit_BitButton::setImage(const char *name) { image_ = name && *name ? LoadImage(name) : nullptr; }

void CHudkit_BitButton::paintBackground() {
    if (image_) {
        int r, g, b, a;
        current_theme().getPrimaryFontColor(alt_colors_, r, g, b, a);
        drawSetColor(r, g, b, faded_alpha(a));
        drawSetTexture(image_->textureId());
        drawTexturedRect(1, 1, getWide() - 1, getTall() - 1);
    }
    CHudkit_Panel::paintBackground();
}

} // namespace hudkit
