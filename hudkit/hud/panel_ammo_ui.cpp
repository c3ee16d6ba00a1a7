// panel_ammo_ui.cpp - CHudkit_PanelAmmoUI.
#include "hud/panel_ammo_ui.h"

#include "display/design_grid.h"

#include <cstdio>

namespace hudkit {

namespace {
// Lays out a main number with two smaller ones beside it and keeps text, colour and visibility in
// step with the values. The setters store a value, format it into a member buffer and pass it to
// the label, then end in updateColors(), which also decides whether the panel shows. Colour
// changes go through changeColor(), which adds the two extra labels to the base class's work.
constexpr int font_normal = 1;
constexpr int value_room = 20; // design units kept free right of the main number
} // namespace

CHudkit_PanelAmmoUI::CHudkit_PanelAmmoUI(const char *caption, int initial_value, int first_extra, int second_extra,
                                         int x, int y, int wide, int tall)
    : CHudkit_PanelUI(caption, initial_value, scale_x(value_room), x, y, wide, tall) {
    first_extra_label_ = make_hud_label(this, scale_x(10), 0, wide - scale_x(15), tall - scale_y(6), font_normal,
                                        vgui::Label::Alignment::southeast);
    first_extra_value_ = first_extra;
    second_extra_value_ = second_extra;
    second_extra_label_ = make_hud_label(this, scale_x(10), scale_y(6), wide - scale_x(15), tall - scale_y(12),
                                         font_normal, vgui::Label::Alignment::northeast);
    // Both labels must exist by now, since this call colours them; the base constructor could not
    // reach this override.
    CHudkit_PanelAmmoUI::changeColor();
}

void CHudkit_PanelAmmoUI::setFirstExtraValue(int v) {
    // With the main value at -1, a call with 30 makes 30 the main number and leaves the extra at
    // -1 with no text.
    if (value_ < 0) {
        setValue(v);
        first_extra_value_ = -1;
        set_label_text(*first_extra_label_, "");
        return;
    }
    first_extra_value_ = v;
    // 16 bytes hold any 32-bit int: "-2147483648" needs 12 with its terminator.
    std::snprintf(first_extra_text_, sizeof first_extra_text_, "%d", v);
    set_label_text(*first_extra_label_, first_extra_text_);
    updateColors();
}

void CHudkit_PanelAmmoUI::setSecondExtraValue(int v) {
    if (v <= 0) {
        second_extra_value_ = 0;
        second_extra_label_->setVisible(false);
        return;
    }
    second_extra_value_ = v;
    std::snprintf(second_extra_text_, sizeof second_extra_text_, "%d", v);
    set_label_text(*second_extra_label_, second_extra_text_);
    second_extra_label_->setVisible(true);
    updateColors();
}

void CHudkit_PanelAmmoUI::updateColors() {
    CHudkit_PanelUI::updateColors();
    // Visibility is set on each colour update, so a main value that crosses 0 takes effect here.
    setVisible(value_ >= 0);
}

void CHudkit_PanelAmmoUI::changeColor() {
    CHudkit_PanelUI::changeColor();
    const Rgba &c = normal_color_;
    // Labels not yet made are skipped, so the loop can run at any stage of construction.
    for (vgui::Label *label : {first_extra_label_.get(), second_extra_label_.get()})
        if (label)
            label->setFgColor(c[0], c[1], c[2], c[3]);
}

} // namespace hudkit
