// panel_secret_ui.cpp - CHudkit_PanelSecretUI.
#include "hud/panel_secret_ui.h"

#include "display/current_theme.h"
#include "display/design_grid.h"
#include "hud/fading_panel_ui.h"
#include "hud/panel_ui.h"
#include "hud/secrets_text.h"
#include "interface/host_calls.h"
#include "resources/text_lookup.h"

namespace hudkit {

namespace {
// Runs a timed notice: setSecrets writes the text and sets shown_ and shown_at_, think lets
// step_hud_fade move transparency_ towards that state, and changeColor turns the result into panel
// visibility and alpha values.
constexpr int font_normal = 1;
constexpr int font_title = 2;
constexpr float visible_seconds = 6.0f;
} // namespace

CHudkit_PanelSecretUI::CHudkit_PanelSecretUI(int x, int y, int wide, int tall) : CHudkit_Panel(x, y, wide, tall) {
    title_label_ = make_hud_label(this, scale_x(10), scale_y(4), wide - scale_x(20), scale_y(20), font_title,
                                  vgui::Label::Alignment::west);
    set_label_text(*title_label_, lookup("UI_FoundSecret"));
    text_label_ = make_hud_label(this, scale_x(10), scale_y(22), wide - scale_x(20), scale_y(40), font_normal,
                                 vgui::Label::Alignment::west);
    setVisible(false);
    // The qualified name avoids virtual dispatch during construction. transparency_ is still 1, so
    // this call only hides the panel.
    CHudkit_PanelSecretUI::changeColor();
}

void CHudkit_PanelSecretUI::setSecrets(int first, int second) {
    if (first == 0 && second == 0) {
        shown_ = 0;
        // Jumping straight to 1 skips the fade-out; changeColor must run here to apply it.
        transparency_ = 1.0f;
        changeColor();
        return;
    }
    char line[secrets_text_max + 1];
    format_secrets(lookup("UI_TotalSecrets"), first, second, line);
    set_label_text(*text_label_, line);
    shown_ = 1;
    // transparency_ is left alone, so a pair arriving mid-fade continues from the current opacity.
    shown_at_ = get_time();
}

void CHudkit_PanelSecretUI::think() {
    // The comparison is strict: a notice stamped at 10.0 is still shown at 16.0 and starts fading
    // on the first later think.
    if (shown_at_ + visible_seconds < get_time())
        shown_ = 0;
    if (step_hud_fade(transparency_, shown_ != 0))
        changeColor();
}

void CHudkit_PanelSecretUI::changeColor() {
    if (transparency_ >= 1.0f) {
        setVisible(false);
        return;
    }
    setVisible(true);
    int r, g, b, a;
    const Theme &theme = current_theme();
    theme.getBackgroundColor(false, r, g, b, a);
    setBgColor(r, g, b, fade_alpha(a, transparency_));
    theme.getPrimaryFontColor(false, r, g, b, a);
    for (vgui::Label *label : {title_label_.get(), text_label_.get()})
        if (label)
            label->setFgColor(r, g, b, fade_alpha(a, transparency_));
}

} // namespace hudkit
