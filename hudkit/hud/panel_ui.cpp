// panel_ui.cpp - CHudkit_PanelUI and the label helpers of the HUD.
#include "hud/panel_ui.h"

#include "display/current_theme.h"
#include "display/design_grid.h"
#include "resources/font_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace hudkit {

namespace {
// Draws a caption and a number in one shared colour and supplies the label and fade helpers.
// takeThemeColors caches two theme colours, and updateColors picks one by comparing value_ with
// warning_threshold_ and writes it to both labels. Alpha runs backwards here: 0 is opaque and 255
// invisible.
constexpr int font_normal = 1;
constexpr int font_digits = 3;
constexpr int none = 255; // alpha: not drawn

// Alpha moved half-way to invisible, in floating point as the look was tuned.
int half_way(int a) { return static_cast<int>((255 - a) * 0.5 + a); }
} // namespace

// Scales the distance left to 255: alpha 100 at t 0.5 gives 100 + floor(77.5) = 177, and t 1 gives
// exactly 255.
int fade_alpha(int a, float t) { return a + static_cast<int>(std::floor(static_cast<float>(255 - a) * t)); }

void set_label_text(vgui::Label &label, const char *text) {
    const char *t = text ? text : "";
    label.setText(static_cast<int>(std::strlen(t)), t);
}

// The caller owns the label through the returned pointer; dropping it destroys the label even
// though a parent was set.
std::unique_ptr<vgui::Label> make_hud_label(vgui::Panel *parent, int x, int y, int wide, int tall, int font_index,
                                            vgui::Label::Alignment alignment) {
    auto label = std::make_unique<vgui::Label>("", x, y, wide, tall);
    label->setParent(parent);
    label->setFont(getFont(font_index));
    label->setContentAlignment(alignment);
    label->setBgColor(0, 0, 0, none);
    label->setVisible(true);
    return label;
}

CHudkit_PanelUI::CHudkit_PanelUI(const char *caption, int initial_value, int value_inset, int x, int y, int wide,
                                 int tall)
    : CHudkit_Panel(x, y, wide, tall) {
    caption_label_ = make_hud_label(this, scale_x(3), 0, wide - scale_x(20), tall - scale_y(4), font_normal,
                                    vgui::Label::Alignment::southwest);
    set_label_text(*caption_label_, caption);
    value_label_ = make_hud_label(this, scale_x(10), 0, wide - scale_x(15) - value_inset, tall, font_digits,
                                  vgui::Label::Alignment::east);
    // Both labels must exist by now, because setValue and setWarningThreshold reach updateColors,
    // which dereferences them. The cached colours are still zero until changeColor loads the theme
    // below.
    setValue(initial_value);
    setWarningThreshold(-1);
    setVisible(true);
    CHudkit_PanelUI::changeColor();
}

void CHudkit_PanelUI::setValue(int v) {
    // Stored before the no_value test, so a later updateColors compares 65535 with the threshold
    // and picks the normal colour for any smaller threshold.
    value_ = v;
    if (v == no_value)
        return;
    std::snprintf(value_text_, sizeof value_text_, "%d", v);
    set_label_text(*value_label_, value_text_);
    updateColors();
}

void CHudkit_PanelUI::setWarningThreshold(int t) {
    warning_threshold_ = t;
    updateColors();
}

const CHudkit_PanelUI::Rgba &CHudkit_PanelUI::chosenColor() const {
    // With a threshold of 25, a value of 25 warns and 26 does not; the initial -1 keeps zero and
    // above normal.
    return value_ > warning_threshold_ ? normal_color_ : warning_color_;
}

void CHudkit_PanelUI::updateColors() {
    const Rgba &c = chosenColor();
    caption_label_->setFgColor(c[0], c[1], c[2], c[3]);
    value_label_->setFgColor(c[0], c[1], c[2], c[3]);
}

void CHudkit_PanelUI::takeThemeColors() {
    const Theme &theme = current_theme();
    theme.getPrimaryFontColor(false, normal_color_[0], normal_color_[1], normal_color_[2], normal_color_[3]);
    // Works on the alpha just fetched from the theme, so repeated calls do not accumulate: 100
    // becomes 177 each time.
    normal_color_[3] = half_way(normal_color_[3]);
    theme.getWarningColor(false, warning_color_[0], warning_color_[1], warning_color_[2], warning_color_[3]);
    warning_color_[3] = half_way(warning_color_[3]);
}

void CHudkit_PanelUI::changeColor() {
    int r, g, b, a;
    current_theme().getBackgroundColor(false, r, g, b, a);
    setBgColor(r, g, b, a);
    takeThemeColors();
    updateColors();
}

void CHudkit_PanelUI::changeColorFaded(float transparency) {
    if (transparency >= 1.0f) {
        setVisible(false);
        return;
    }
    setVisible(true);
    int r, g, b, a;
    current_theme().getBackgroundColor(false, r, g, b, a);
    setBgColor(r, g, b, fade_alpha(a, transparency));
    takeThemeColors();
    // A virtual call: the version in this class applies no transparency to the labels, so label
    // fading comes from an override that uses colorLabelFaded.
    updateColors();
}

void CHudkit_PanelUI::colorLabelFaded(vgui::Label &label, float transparency) {
    const Rgba &c = chosenColor();
    // The cached alpha is already half-way to invisible, so the fade starts there: 177 at 0.5
    // becomes 216.
    label.setFgColor(c[0], c[1], c[2], fade_alpha(c[3], transparency));
}

} // namespace hudkit
