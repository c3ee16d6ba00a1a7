// message_box.cpp - CHudkit_MessageBox: layout, buttons, icon.
#include "panels/message_box.h"

#include "display/design_grid.h"
#include "resources/image_handle.h"
#include "resources/image_loader.h"
#include "resources/text_lookup.h"

#include <cmath>

namespace hudkit {

namespace {

// Design units (640 x 480 grid).
constexpr int box_wide = 280;
constexpr int start_tall = 64; // pixels: the height before the text is measured
constexpr int margin = 10;
constexpr int icon_room = 42;  // text offset added for the icon
constexpr int icon_side = 32;  // horizontal design units on both axes: square on screen
constexpr int text_top = 30;
// Between them, this and button_row fix the vertical layout around a text of height h: the text
// ends at 30 + h, the buttons run from 52 + h to 74 + h and the box ends at 80 + h. That leaves 6
// units below the buttons, so change these numbers together.
constexpr int frame_tall = 80; // title bar, margins and button row around the text
constexpr int button_row = 74; // the row's bottom, above the text's height
constexpr int button_wide = 60;
constexpr int button_tall = 22;
constexpr int button_gap = 4;  // each side of the centre with two buttons
constexpr int screen_wide = 640;
constexpr int screen_tall = 480;

constexpr int body_font = 1;
constexpr int button_font = 1;
constexpr int button_corner = 2;

// The icon is drawn over the box's own colours, from alpha 64 (fully shown)
// to 255 (gone).
constexpr int icon_alpha_floor = 64;
constexpr float icon_alpha_span = 191.0f;

// The tests run in order and the first match wins; null means no icon, which also decides the
// text's indent in the constructor.
const char *icon_name(int flags) {
    if (flags & CHudkit_MessageBox::flag_exclamation)
        return "mb_exclamation";
    if (flags & CHudkit_MessageBox::flag_question)
        return "mb_question";
    if (flags & CHudkit_MessageBox::flag_information)
        return "mb_information";
    return nullptr;
}

// The button starts without caption or position, because both depend on the flags and on the
// measured text height. The caller must keep the returned pointer, since it owns the button.
std::unique_ptr<CHudkit_Button> make_button(int mode, const char *hint_key, vgui::Panel *box,
                                            vgui::Panel *tooltip_layer) {
    auto button = std::make_unique<CHudkit_Button>("", mode, 0, 0, scale_x(button_wide), scale_y(button_tall));
    button->setParent(box);
    button->setFont(button_font);
    button->setTooltip(lookup(hint_key), tooltip_layer);
    button->setBorderEnabled(true);
    button->setCornerSize(button_corner);
    return button;
}

} // namespace

// The height depends on the wrapped text, so the text is laid out first in a provisional panel;
// size, position and button row then follow from the measured height h.
CHudkit_MessageBox::CHudkit_MessageBox(vgui::Panel *parent, const char *text, const char *title,
                                       const char *command, int flags)
    : CHudkit_Window(parent, "", 0, 0, scale_x(box_wide), start_tall) {
    const bool has_icon = icon_name(flags) != nullptr;
    const int text_x = scale_x(margin) + (has_icon ? scale_x(icon_room) : 0);
    // This width is the one the text wraps to: 280 - 10 - 10 = 260 design units without an icon,
    // 280 - 10 - 52 = 218 with one.
    text_panel_ = std::make_unique<CHudkit_TextPanel>(text_x, scale_y(text_top),
                                                      scale_x(box_wide) - scale_x(margin) - text_x, start_tall);
    text_panel_->setParent(this);
    text_panel_->setFont(body_font);
    text_panel_->setWrap(true);
    text_panel_->setText(text);
    int text_wide = 0, h = 0;
    text_panel_->getTextImage()->getTextSize(text_wide, h);
    text_panel_->setSize(scale_x(box_wide) - scale_x(2 * margin), h);

    setSize(scale_x(box_wide), scale_y(frame_tall) + h);
    // With one pixel per unit and h = 40 the box is 120 tall and its top lies at (480 - 80 - 40) /
    // 2 = 180.
    setPos((scale_x(screen_wide) - scale_x(box_wide)) / 2, (scale_y(screen_tall) - scale_y(frame_tall) - h) / 2);
    setTitle(title);

    dismiss_button_ = make_button(CHudkit_Button::mode_close, "VGUI_HintClose", this, parent);
    const int row_y = scale_y(button_row) + h - scale_y(button_tall);
    if (flags & (flag_yes_no | flag_ok_cancel)) {
        confirm_button_ = make_button(CHudkit_Button::mode_client_command_close, "VGUI_HintConfirm", this, parent);
        confirm_button_->setCommand(command);
        // The pair straddles the centre at 140: confirm spans 76 to 136 and dismiss 144 to 204, in
        // design units.
        confirm_button_->setPos(scale_x(box_wide) / 2 - scale_x(button_wide) - scale_x(button_gap), row_y);
        dismiss_button_->setPos(scale_x(box_wide) / 2 + scale_x(button_gap), row_y);
        const bool yes_no = flags & flag_yes_no;
        confirm_button_->setText(lookup(yes_no ? "VGUI_Yes" : "VGUI_OK"));
        dismiss_button_->setText(lookup(yes_no ? "VGUI_No" : "VGUI_Cancel"));
    } else {
        dismiss_button_->setPos((scale_x(box_wide) - scale_x(button_wide)) / 2, row_y);
        dismiss_button_->setText(lookup("VGUI_OK"));
    }

    if (const char *name = icon_name(flags))
        icon_ = LoadImage(name);
    // setOpacity only stores the value. changeColor must follow, after the children are attached,
    // so that box, text and buttons all start invisible; fadeIn then lets think raise the opacity
    // from 0.
    setOpacity(0.0f);
    changeColor();
    fadeIn();
}

void CHudkit_MessageBox::paintBackground() {
    CHudkit_Panel::paintBackground();
    if (!icon_)
        return;
    // At a combined opacity of 0.5 this gives 64 + floor(95.5) = 159, so the icon fades in step
    // with the box.
    const int a = icon_alpha_floor +
                  static_cast<int>(std::floor((1.0f - opacity_ * parent_opacity_) * icon_alpha_span));
    drawSetColor(255, 255, 255, a);
    drawSetTexture(icon_->textureId());
    drawTexturedRect(scale_x(margin), scale_y(text_top), scale_x(margin + icon_side),
                     scale_y(text_top) + scale_x(icon_side));
}

} // namespace hudkit
