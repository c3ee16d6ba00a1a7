// check_box.cpp - CHudkit_CheckBox.
#include "panels/check_box.h"

#include "display/current_theme.h"
#include "display/design_grid.h"
#include "interface/host_calls.h"
#include "resources/image_loader.h"

#include "vgui/app.h"
#include "vgui/string_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hudkit {

namespace {
constexpr int check_corner = 2;
constexpr int caption_gap = 6; // design units between the box and the caption
} // namespace

CHudkit_CheckBox::CHudkit_CheckBox(const char *text, const char *variable, int x, int y, int wide, int tall)
    : CHudkit_BitButton("checkbox", text, mode_client_command, x, y, wide, tall) {
    vgui_strcpy(variable_, variable_capacity, variable ? variable : "");
    // The integer part, truncated toward zero: 1 and 2.7 read as 1 and 2,
    // 0.5 as 0. trunc keeps NaN and huge values defined.
    start_value_ = std::trunc(get_cvar_float(variable_));
    checked_ = startsOn();
    buildCommand();
    setCornerSize(check_corner);
    setBorderEnabled(true);
}

void CHudkit_CheckBox::buildCommand() {
    char line[caption_capacity];
    std::snprintf(line, sizeof line, "%s %d\n", variable_, checked_ ? off_value_ : on_value_);
    setCommand(line);
}

// On is above 0 and not the off value: a box whose off value is 1 (the
// anisotropy level) must not show its own off setting as checked, or its
// first click would send the off value again.
bool CHudkit_CheckBox::startsOn() const {
    return start_value_ > 0.0f && start_value_ != static_cast<float>(off_value_);
}

void CHudkit_CheckBox::setChecked(bool state) {
    follows_variable_ = false;
    if (state == checked_)
        return;
    checked_ = state;
    buildCommand();
}

void CHudkit_CheckBox::setOnValue(int value) {
    on_value_ = value;
    buildCommand();
}

void CHudkit_CheckBox::setOffValue(int value) {
    off_value_ = value;
    if (follows_variable_) // the off value is given after construction
        checked_ = startsOn();
    buildCommand();
}

bool CHudkit_CheckBox::isCursorInBox() {
    int x0, y0, x1, y1, cx, cy;
    getAbsExtents(x0, y0, x1, y1);
    x1 = x0 + getTall();
    getApp()->getCursorPos(cx, cy);
    return x0 <= cx && cx <= x1 && y0 <= cy && cy <= y1;
}

void CHudkit_CheckBox::internalMousePressed(vgui::MouseCode code) {
    if (isCursorInBox())
        CHudkit_Button::internalMousePressed(code);
}

void CHudkit_CheckBox::internalMouseReleased(vgui::MouseCode code) {
    if (code == vgui::MouseCode::left && isCursorInBox()) {
        doClick();
        setChecked(!checked_);
    }
    setPressedLook(false);
}

void CHudkit_CheckBox::paintBackground() {
    const int tall = getTall();
    drawSetColor(border_color_[0], border_color_[1], border_color_[2], border_color_[3]);
    if (image_ && checked_) {
        drawSetTexture(image_->textureId());
        drawTexturedRect(1, 1, tall - 1, tall - 1);
    }
    corner_ = std::max(corner_size_, min_corner);
    if (border_) {
        if (shape_ == shape_cut_corners || shape_ == shape_cut_top)
            outlineShape(0, 0, tall, tall);
        else if (shape_ == shape_rectangle)
            drawOutlinedRect(0, 0, tall, tall);
    }
    if (text_length_ != 0) {
        int r, g, b, a;
        current_theme().getPrimaryFontColor(false, r, g, b, a);
        drawText(text_, scale_x(caption_gap) + tall, (tall - text_tall_) / 2, r, g, b, faded_alpha(a), font_index_,
                 true);
    }
}

} // namespace hudkit
