// panel_ui.h - CHudkit_PanelUI, the HUD's caption-and-number panel (health,
// armour), and the base of the other number panels.
//
// The number shows in the theme's warning colour while value <= the warning
// threshold, in the primary text colour otherwise; both colours are moved
// half-way to invisible. 65535 stands for "no value": it is stored but the
// number on screen and its colours stay as they were. The panel's own
// opacity plays no part in these colours.
#pragma once

#include "panels/panel.h"

#include "vgui/label.h"

#include <memory>

namespace hudkit {

class CHudkit_PanelUI : public CHudkit_Panel {
public:
    static constexpr int no_value = 65535;

    // value_inset: pixels kept free right of the number.
    CHudkit_PanelUI(const char *caption, int initial_value, int value_inset, int x, int y, int wide, int tall);

    virtual void setValue(int v);
    virtual void setWarningThreshold(int t);
    virtual void updateColors();
    void changeColor() override;

    int getValue() const { return value_; }
    int getWarningThreshold() const { return warning_threshold_; }
    vgui::Label &captionLabel() { return *caption_label_; }
    vgui::Label &valueLabel() { return *value_label_; }

protected:
    using Rgba = int[4];

    // normal_color_ and warning_color_ from the current theme.
    void takeThemeColors();
    // The colour the number is drawn in now.
    const Rgba &chosenColor() const;
    // The fading panels' changeColor: hidden at transparency 1, otherwise
    // shown with the background and the label colours faded by it.
    void changeColorFaded(float transparency);
    // Gives `label` the chosen colour with its alpha faded by transparency.
    void colorLabelFaded(vgui::Label &label, float transparency);

    int value_ = 0;
    int warning_threshold_ = -1;
    Rgba normal_color_ = {0, 0, 0, 0};
    Rgba warning_color_ = {0, 0, 0, 0};
    char value_text_[16] = {};
    std::unique_ptr<vgui::Label> caption_label_;
    std::unique_ptr<vgui::Label> value_label_;
};

// A label of the HUD: child of `parent`, background none, font by list
// index, content aligned, visible.
std::unique_ptr<vgui::Label> make_hud_label(vgui::Panel *parent, int x, int y, int wide, int tall, int font_index,
                                            vgui::Label::Alignment alignment);
// Shows `text` (null: empty) in the label.
void set_label_text(vgui::Label &label, const char *text);
// Alpha A moved toward invisible by transparency t (0 unchanged, 1 gone).
int fade_alpha(int a, float t);

} // namespace hudkit
