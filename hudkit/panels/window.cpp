// window.cpp - CHudkit_Window.
#include "panels/window.h"

#include "display/design_grid.h"
#include "resources/text_lookup.h"

namespace hudkit {

namespace {
constexpr int title_height = 20;   // design units, vertical
constexpr int close_inset = 2;     // pixels between the close button and the bar's edges
constexpr int title_font = 1;
constexpr int close_font = 4;
constexpr int close_corner = 2;
} // namespace

CHudkit_Window::CHudkit_Window(vgui::Panel *parent, const char *title_key, int x, int y, int wide, int tall)
    : CHudkit_Panel(x, y, wide, tall) {
    setParent(parent);
    setBorderEnabled(true);

    const int bar = scale_y(title_height);
    // Starts one pixel in and is two narrower than the window, leaving a one-pixel column free on
    // each side.
    title_bar_ = std::make_unique<CHudkit_Panel>(1, 1, wide - 2, bar);
    title_bar_->setParent(this);
    title_bar_->setBackgroundShape(shape_cut_top);
    title_bar_->setAltColors(true);
    title_bar_->setFont(title_font);
    title_bar_->setTextCentered(false);

    // The button is a square inset within the bar's height: a bar of 20 gives side 16 at x = wide
    // - 18, so it ends 2 pixels before the window's right edge.
    const int side = bar - 2 * close_inset;
    close_button_ = std::make_unique<CHudkit_BitButton>("bttn_close", "", CHudkit_Button::mode_close,
                                                        wide - bar + close_inset, close_inset, side, side);
    // A child of the window, not of the bar, so setTitle must hide it separately.
    close_button_->setParent(this);
    close_button_->setFont(close_font);
    close_button_->setTooltip(lookup("VGUI_HintClose"), parent);
    close_button_->setBorderEnabled(true);
    close_button_->setCornerSize(close_corner);

    // Needs both children to exist; during construction this virtual call runs this class's
    // version, not an override.
    setTitle(lookup(title_key));
    changeColor();
}

// Null counts as empty; the bar then keeps its previous text while hidden.
void CHudkit_Window::setTitle(const char *text) {
    const bool shown = text && *text;
    title_bar_->setVisible(shown);
    close_button_->setVisible(shown);
    if (shown)
        title_bar_->setText(text);
}

} // namespace hudkit
