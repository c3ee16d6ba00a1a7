// panel_ammo_ui.h - CHudkit_PanelAmmoUI: the main ammunition number with two
// extra numbers at its right (the first at the bottom, the second at the
// top). The panel is shown exactly while the main value is 0 or more; the
// extra numbers always take the primary text colour.
#pragma once

#include "hud/panel_ui.h"

namespace hudkit {

class CHudkit_PanelAmmoUI : public CHudkit_PanelUI {
public:
    CHudkit_PanelAmmoUI(const char *caption, int initial_value, int first_extra, int second_extra, int x, int y,
                        int wide, int tall);

    // While the main value is below 0, the value moves to the main number
    // and the first extra number is cleared.
    virtual void setFirstExtraValue(int v);
    // 0 or less hides the second extra number.
    virtual void setSecondExtraValue(int v);

    void updateColors() override;
    void changeColor() override;

    int getFirstExtraValue() const { return first_extra_value_; }
    int getSecondExtraValue() const { return second_extra_value_; }
    vgui::Label &firstExtraLabel() { return *first_extra_label_; }
    vgui::Label &secondExtraLabel() { return *second_extra_label_; }

private:
    int first_extra_value_ = 0;
    char first_extra_text_[16] = {};
    std::unique_ptr<vgui::Label> first_extra_label_;
    int second_extra_value_ = 0;
    char second_extra_text_[16] = {};
    std::unique_ptr<vgui::Label> second_extra_label_;
};

} // namespace hudkit
