// panel.cpp - CHudkit_Panel: colours, fades, caption, cursor and painting.
// The corner shapes are in panel_shapes.cpp.
#include "panels/panel.h"

#include "display/current_theme.h"
#include "interface/frame_globals.h"
#include "panels/tooltip.h"
#include "resources/font_list.h"

#include "vgui/font.h"
#include "vgui/string_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hudkit {

namespace {

// Opacity change per second of frame time while fading.
constexpr float fade_rate = 4.0f;
// Caption inset when it is not centred, in pixels.
constexpr int caption_left = 10;

float clamp_unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

// A subclass's members do not exist yet, so only this class's colours can be applied here; the
// qualified call makes that explicit.
CHudkit_Panel::CHudkit_Panel(int x, int y, int wide, int tall) : vgui::Panel(x, y, wide, tall) {
    setPaintEnabled(false);
    CHudkit_Panel::changeColor();
}

// Defaulted here and not in the header, because unique_ptr needs the complete CHudkit_Tooltip type
// to delete it.
CHudkit_Panel::~CHudkit_Panel() = default; // the tooltip leaves its layer as it is destroyed

// ---- colours

int CHudkit_Panel::faded_alpha(int a) const {
    // For example, a = 55 at a combined opacity of 0.5 gives 55 + floor(0.5 * 200) = 155.
    return a + static_cast<int>(std::floor((1.0f - opacity_ * parent_opacity_) * static_cast<float>(255 - a)));
}

// The colours are read afresh from the theme on each call. Fading the stored alphas instead would
// apply the opacity again on every frame of a fade.
void CHudkit_Panel::changeColor() {
    const Theme &theme = current_theme();
    int r, g, b, a;
    theme.getBackgroundColor(alt_colors_, r, g, b, a);
    setBgColor(r, g, b, faded_alpha(a));
    theme.getPrimaryFontColor(alt_colors_, r, g, b, a);
    setFgColor(r, g, b, faded_alpha(a));
    theme.getBorderColor(alt_colors_, r, g, b, a);
    border_color_[0] = r;
    border_color_[1] = g;
    border_color_[2] = b;
    border_color_[3] = faded_alpha(a);
    changeChildColors();
}

// The child's inherited opacity must be set before its changeColor, which computes with it.
// Opacities multiply down the tree: a panel at 0.5 under an inherited 0.5 hands 0.25 to its
// children. A child without the interface is skipped, and so is everything below it.
void CHudkit_Panel::changeChildColors() {
    const float o = opacity_ * parent_opacity_;
    for (int i = 0; i < getChildCount(); ++i) {
        if (auto *child = dynamic_cast<IHudkit_ChangeColorProxy *>(getChild(i))) {
            child->setParentOpacity(o);
            child->changeColor();
        }
    }
}

void CHudkit_Panel::setParentOpacity(float opacity) { parent_opacity_ = clamp_unit(opacity); }

void CHudkit_Panel::setAltColors(bool on) { alt_colors_ = on; }

void CHudkit_Panel::setOpacity(float value) { opacity_ = clamp_unit(value); }

// ---- fades and the per-frame pass

void CHudkit_Panel::fadeOut() { fade_ = Fade::out; }

void CHudkit_Panel::fadeIn() {
    setVisible(true);
    fade_ = Fade::in;
}

// With the fade ended, think no longer recolours the panel, so the new opacity has to be applied
// here.
void CHudkit_Panel::showNow() {
    setVisible(true);
    fade_ = Fade::none;
    opacity_ = 1.0f;
    changeColor();
}

// Advances the fade, then the tooltip, then the children. A frame of 0.01 s moves the opacity by
// 0.04; the step that reaches or passes the end is clamped to exactly 0 or 1 and still recolours
// once, so no rounding remainder stays visible.
void CHudkit_Panel::think() {
    if (fade_ == Fade::in) {
        if (opacity_ < 1.0f)
            opacity_ += fade_rate * frame_time;
        if (opacity_ >= 1.0f) {
            opacity_ = 1.0f;
            fade_ = Fade::none;
        }
        changeColor();
    } else if (fade_ == Fade::out) {
        if (opacity_ > 0.0f)
            opacity_ -= fade_rate * frame_time;
        if (opacity_ <= 0.0f) {
            opacity_ = 0.0f;
            fade_ = Fade::none;
            // Hiding waits until the opacity has reached 0. Owners can take the lost visibility as
            // the end of the fade, as CHudkit_MessageBox::shouldRemove does.
            setVisible(false);
        }
        changeColor();
    }
    // One showing per rest: once the tooltip has hidden again after its
    // stay, it waits for the cursor to move or enter anew (a new hover_time).
    if (tooltip_ && !tooltip_->isVisible() && hover_time_ > 0.0f && hover_time_ != tooltip_rest_ &&
        hover_time_ < current_time - CHudkit_Tooltip::rest_seconds) {
        // The stored cursor position is already in the layer's coordinates, so it needs no
        // conversion here.
        tooltip_->setPos(cursor_x_ + CHudkit_Tooltip::cursor_dx, cursor_y_ + CHudkit_Tooltip::cursor_dy);
        tooltip_->show();
        tooltip_rest_ = hover_time_;
    }
    // Visibility is not tested, so a hidden child still gets its think call.
    for (int i = 0; i < getChildCount(); ++i)
        if (auto *child = dynamic_cast<IHudkit_ThinkProxy *>(getChild(i)))
            child->think();
}

// ---- caption and simple setters

void CHudkit_Panel::setText(const char *text) {
    // A null text counts as empty. The length is taken from the copy, which holds at most 254
    // characters and therefore fits the unsigned char.
    vgui_strcpy(text_, caption_capacity, text ? text : "");
    text_length_ = static_cast<unsigned char>(std::strlen(text_));
    if (text_length_ != 0)
        measureText();
}

// The caption is measured again with the new font, so setFont and setText may come in either
// order.
void CHudkit_Panel::setFont(int index) {
    font_index_ = index;
    measureText();
}

void CHudkit_Panel::measureText() { getFont(font_index_)->getTextSize(text_, text_wide_, text_tall_); }

void CHudkit_Panel::setTextCentered(bool on) { text_centered_ = on; }

void CHudkit_Panel::setBackgroundShape(int shape) { shape_ = shape; }

void CHudkit_Panel::setBorderEnabled(bool on) { border_ = on; }

void CHudkit_Panel::setCornerSize(int size) { corner_size_ = std::max(size, min_corner); }

void CHudkit_Panel::setTooltip(const char *text, vgui::Panel *layer) {
    if (tooltip_)
        tooltip_->setText(text);
    else
        tooltip_ = std::make_unique<CHudkit_Tooltip>(text, this, layer);
}

// ---- cursor

void CHudkit_Panel::internalCursorMoved(int x, int y) {
    // The position is converted to the tooltip layer's space now, for think to use later. Any
    // movement hides the tooltip and restarts the rest period through hover_time_.
    if (tooltip_) {
        if (vgui::Panel *layer = tooltip_->getParent())
            layer->screenToLocal(x, y);
        cursor_x_ = x;
        cursor_y_ = y;
        tooltip_->hide();
    }
    hover_time_ = current_time;
}

void CHudkit_Panel::internalCursorEntered() { hover_time_ = current_time; }

// Zero fails the hover test in think, so no tooltip appears after the cursor has left.
void CHudkit_Panel::internalCursorExited() { hover_time_ = 0.0f; }

// ---- painting

void CHudkit_Panel::drawText(const char *text, int x, int y, int r, int g, int b, int a, int font_index,
                             bool shadow) {
    drawSetTextFont(getFont(font_index));
    const int length = static_cast<int>(std::strlen(text));
    // The shadow goes first so that the text covers it, and it shares the text's alpha so that
    // both fade together.
    if (shadow) {
        drawSetTextColor(0, 0, 0, a);
        drawSetTextPos(x + 1, y + 1);
        drawPrintText(text, length);
    }
    drawSetTextColor(r, g, b, a);
    drawSetTextPos(x, y);
    drawPrintText(text, length);
}

// Paints fill, border and caption in that order, each over the one before. corner_ must be set
// before fillShape and outlineShape, which read it.
void CHudkit_Panel::paintBackground() {
    int wide, tall, r, g, b, a;
    getSize(wide, tall);
    getBgColor(r, g, b, a);
    drawSetColor(r, g, b, a);
    corner_ = std::max(corner_size_, min_corner);
    const bool cut = shape_ == shape_cut_corners || shape_ == shape_cut_top;
    if (shape_ == shape_rectangle)
        drawFilledRect(0, 0, wide, tall);
    else if (cut)
        fillShape(0, 0, wide, tall);
    if (border_) {
        drawSetColor(border_color_[0], border_color_[1], border_color_[2], border_color_[3]);
        if (cut)
            outlineShape(0, 0, wide, tall);
        else if (shape_ == shape_rectangle)
            drawOutlinedRect(0, 0, wide, tall);
    }
    if (text_length_ != 0) {
        getFgColor(r, g, b, a);
        // Centring a 40 pixel caption in a 100 pixel panel gives x = 30; a caption wider than the
        // panel gives a negative x and spills over both sides. Vertically the caption is centred
        // in either case.
        const int x = text_centered_ ? (wide - text_wide_) / 2 : caption_left;
        drawText(text_, x, (tall - text_tall_) / 2, r, g, b, a, font_index_, true);
    }
}

} // namespace hudkit
