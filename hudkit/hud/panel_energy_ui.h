// panel_energy_ui.h - CHudkit_PanelEnergyUI: the energy number with a bar of
// up to ten segments and the flashlight caption.
//
// It fades in while the second value (the flashlight) is on, and fades out
// once the flashlight is off and the energy is back at 100 or more.
#pragma once

#include "hud/panel_ui.h"

namespace hudkit {

class CHudkit_PanelEnergyUI : public CHudkit_PanelUI {
public:
    CHudkit_PanelEnergyUI(const char *caption, const char *second_caption, int initial_value, int x, int y,
                          int wide, int tall);

    // Any nonzero value counts as on; the panel reacts at the next think.
    virtual void setSecondValue(int v);

    void paintBackground() override;
    void updateColors() override;
    void changeColor() override;
    void think() override;

    int getSecondValue() const { return second_value_; }
    float getTransparency() const { return transparency_; }
    vgui::Label &secondCaptionLabel() { return *second_caption_label_; }

private:
    int second_value_ = 0;
    std::unique_ptr<vgui::Label> second_caption_label_;
    float transparency_ = 1.0f;
};

} // namespace hudkit
