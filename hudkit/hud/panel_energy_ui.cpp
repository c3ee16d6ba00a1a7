// panel_energy_ui.cpp - CHudkit_PanelEnergyUI and its energy bar.
#include "hud/panel_energy_ui.h"

#include "display/design_grid.h"
#include "hud/fading_panel_ui.h"

#include <cmath>

namespace hudkit {

namespace {
constexpr int font_normal = 1;
constexpr int full_energy = 100;
// Bar geometry in design units: inset from both sides, top and bottom row.
constexpr int bar_inset = 10;
constexpr int bar_top = 38;
constexpr int bar_bottom = 43;

// How many of the bar's segments are drawn for `value`: one per started
// tenth of 100. Values above 100 ask for more segments than fit; only those
// that can still touch the panel are drawn (the picture is the same), so a
// huge value neither draws millions of rectangles nor overflows x + i * step.
int segment_count(int value, int x, int step, int wide) {
    const float wanted = std::ceil(static_cast<float>(value) * 0.01f * 10.0f);
    if (!(wanted > 0.0f))
        return 0;
    const int fitting = step > 0 ? (wide - x <= 0 ? 0 : (wide - 1 - x) / step + 1) : 1;
    return wanted >= static_cast<float>(fitting) ? fitting : static_cast<int>(wanted);
}
} // namespace

CHudkit_PanelEnergyUI::CHudkit_PanelEnergyUI(const char *caption, const char *second_caption, int initial_value,
                                             int x, int y, int wide, int tall)
    : CHudkit_PanelUI(caption, initial_value, 0, x, y, wide, tall) {
    transparency_ = 1.0f;
    second_caption_label_ = make_hud_label(this, scale_x(10), 0, wide - scale_x(20), tall - scale_y(4), font_normal,
                                           vgui::Label::Alignment::southwest);
    set_label_text(*second_caption_label_, second_caption);
    caption_label_->setSize(wide - scale_x(20), tall - scale_y(20));
    caption_label_->setContentAlignment(vgui::Label::Alignment::west);
    value_label_->setSize(wide - scale_x(20), tall - scale_y(20));
    setSecondValue(0);
    CHudkit_PanelEnergyUI::changeColor();
}

void CHudkit_PanelEnergyUI::setSecondValue(int v) { second_value_ = v; }

void CHudkit_PanelEnergyUI::changeColor() { changeColorFaded(transparency_); }

void CHudkit_PanelEnergyUI::updateColors() {
    colorLabelFaded(*caption_label_, transparency_);
    colorLabelFaded(*value_label_, transparency_);
    if (second_caption_label_) // not yet made while the base class constructs
        colorLabelFaded(*second_caption_label_, transparency_);
}

void CHudkit_PanelEnergyUI::think() {
    bool moved;
    if (second_value_ != 0)
        moved = step_hud_fade(transparency_, true);
    else
        moved = value_ >= full_energy && step_hud_fade(transparency_, false);
    if (moved)
        changeColor();
}

void CHudkit_PanelEnergyUI::paintBackground() {
    CHudkit_Panel::paintBackground();
    int wide, tall;
    getSize(wide, tall);
    const int x = scale_x(bar_inset);
    const int span = wide - 2 * x;
    const float tenth = static_cast<float>(span) * 0.1f;
    const int step = static_cast<int>(std::ceil(tenth));
    const int segment = static_cast<int>(std::floor(tenth * 0.75f));
    const Rgba &c = chosenColor();
    drawSetColor(c[0], c[1], c[2], fade_alpha(c[3], transparency_));
    const int n = segment_count(value_, x, step, wide);
    const int y0 = scale_y(bar_top), y1 = scale_y(bar_bottom);
    for (int i = 0; i < n; ++i)
        drawFilledRect(x + i * step, y0, x + i * step + segment, y1);
}

} // namespace hudkit
