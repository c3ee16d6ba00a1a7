// fading_panel_ui.h - CHudkit_FadingPanelUI (the vehicle panel): a number
// panel that fades in (0.5 s) while it has a value other than 0 and 65535
// and fades out (1 s) otherwise. Hidden after construction.
#pragma once

#include "hud/panel_ui.h"

namespace hudkit {

class CHudkit_FadingPanelUI : public CHudkit_PanelUI {
public:
    CHudkit_FadingPanelUI(const char *caption, int initial_value, int value_inset, int x, int y, int wide,
                          int tall);

    void updateColors() override;
    void changeColor() override;
    void think() override;

    float getTransparency() const { return transparency_; }

private:
    float transparency_ = 1.0f; // 1 invisible, 0 fully shown
};

// Transparency steps per second of frame time, shared by the HUD's fades.
constexpr float hud_fade_in_rate = 2.0f;
constexpr float hud_fade_out_rate = 1.0f;
// One frame of a HUD fade toward shown (`in`) or hidden; true when the
// transparency moved (and the colours must be applied again).
bool step_hud_fade(float &transparency, bool in);

} // namespace hudkit
