// tooltip.cpp - CHudkit_Tooltip.
#include "panels/tooltip.h"

#include "interface/frame_globals.h"
#include "interface/startup.h"
#include "panels/panel.h"
#include "resources/font_list.h"

#include <cstring>

namespace hudkit {

namespace {

// Opacity change per second of frame time.
constexpr float fade_out_rate = 4.0f;
constexpr float fade_in_rate = 2.0f;
// While shown_at lies this far ahead, the 4-second stay has not begun.
constexpr float not_yet_shown = 9999.0f;
// The tooltip's alpha runs from 80 (fully shown) to 255 (gone).
constexpr float alpha_span = 175.0f;
constexpr float alpha_floor = 80.0f;
constexpr int font_normal = 1;
constexpr int hidden = 255; // alpha of the label's own colours: not drawn
constexpr int label_start_size = 128;

} // namespace

CHudkit_Tooltip::CHudkit_Tooltip(const char *text, CHudkit_Panel *owner, vgui::Panel *layer)
    : vgui::Label(text ? text : "", 0, 0, label_start_size, label_start_size), owner_(owner) {
    setParent(layer);
    setBgColor(0, 0, 0, hidden);
    setFgColor(0, 0, 0, hidden);
    setPaintBackgroundEnabled(false);
    setFont(getFont(font_normal));
    setContentAlignment(Alignment::center);
    setContentFitted(false);
    setText(text);
    setVisible(true);
    hide(); // a new tooltip waits for its owner's think to show it
}

void CHudkit_Tooltip::setText(const char *text) {
    const char *t = text ? text : "";
    vgui::Label::setText(static_cast<int>(std::strlen(t)), t);
    int wide, tall;
    getTextSize(wide, tall);
    setSize(wide + padding, tall + padding);
}

void CHudkit_Tooltip::show() {
    shown_at_ = current_time + not_yet_shown;
    hiding_ = false;
    int x, y;
    getPos(x, y);
    if (x + getWide() > screen().width)
        setPos(screen().width - getWide(), y);
    setVisible(true);
}

void CHudkit_Tooltip::hide() { hiding_ = true; }

void CHudkit_Tooltip::paint() {
    if (!hiding_) {
        vgui::Panel *window = owner_->getParent();
        if (!owner_->isVisible() || (window && !window->isVisible()))
            hiding_ = true;
    }
    if (current_time - stay_seconds > shown_at_)
        hiding_ = true;
    if (hiding_) {
        opacity_ -= fade_out_rate * frame_time;
        if (opacity_ <= 0.0f) {
            opacity_ = 0.0f;
            hiding_ = false;
            setVisible(false);
        }
    } else if (opacity_ < 1.0f) {
        opacity_ += fade_in_rate * frame_time;
        if (opacity_ >= 1.0f) {
            opacity_ = 1.0f;
            shown_at_ = current_time;
        }
    }
    if (opacity_ <= 0.0f)
        return;
    const int a = static_cast<int>((1.0f - opacity_) * alpha_span + alpha_floor);
    drawSetColor(255, 255, 220, a);
    drawFilledRect(0, 0, getWide(), getTall());
    drawSetColor(0, 0, 0, a);
    drawOutlinedRect(0, 0, getWide(), getTall());
    setFgColor(0, 0, 0, a);
    vgui::Label::paint();
}

} // namespace hudkit
