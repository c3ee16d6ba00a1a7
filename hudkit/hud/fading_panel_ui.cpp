// fading_panel_ui.cpp - CHudkit_FadingPanelUI.
#include "hud/fading_panel_ui.h"

#include "interface/frame_globals.h"

#include <algorithm>

namespace hudkit {

// Fades a number panel in or out by one step per frame. think() picks the direction from the
// value, and this function moves the transparency by rate times frame_time, clamped to 0..1: with
// a frame of 0.1 s, fading in takes 1.0 to 0.8. At the limit it returns false, so colours are
// applied again only after a real move.
bool step_hud_fade(float &transparency, bool in) {
    if (in) {
        if (transparency <= 0.0f)
            return false;
        transparency = std::max(transparency - hud_fade_in_rate * frame_time, 0.0f);
        return true;
    }
    if (transparency >= 1.0f)
        return false;
    transparency = std::min(transparency + hud_fade_out_rate * frame_time, 1.0f);
    return true;
}

CHudkit_FadingPanelUI::CHudkit_FadingPanelUI(const char *caption, int initial_value, int value_inset, int x, int y,
                                             int wide, int tall)
    : CHudkit_PanelUI(caption, initial_value, value_inset, x, y, wide, tall) {
    transparency_ = 1.0f;
    // Virtual calls made while the base class constructs do not reach this class, so the faded
    // colours are applied here.
    CHudkit_FadingPanelUI::changeColor();
}

void CHudkit_FadingPanelUI::changeColor() { changeColorFaded(transparency_); }

void CHudkit_FadingPanelUI::updateColors() {
    colorLabelFaded(*caption_label_, transparency_);
    colorLabelFaded(*value_label_, transparency_);
}

void CHudkit_FadingPanelUI::think() {
    const bool has_value = value_ != 0 && value_ != no_value;
    if (step_hud_fade(transparency_, has_value))
        changeColor();
}

} // namespace hudkit
