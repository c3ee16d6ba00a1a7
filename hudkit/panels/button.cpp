// button.cpp - CHudkit_Button.
#include "panels/button.h"

#include "interface/host_calls.h"

#include "vgui/string_copy.h"

namespace hudkit {

// Turns mouse events into the click action chosen by the mode given at construction. Press,
// release and cursor exit switch the colours through setPressedLook, while a left release goes to
// doClick, which sends the stored command, closes the parent, or does both in that order.
CHudkit_Button::CHudkit_Button(const char *text, int mode, int x, int y, int wide, int tall)
    : CHudkit_Panel(x, y, wide, tall), mode_(mode) {
    setText(text);
}

void CHudkit_Button::setPressedLook(bool on) {
    // The setter only stores the flag; changeColor is what fetches the matching theme colours.
    setAltColors(on);
    changeColor();
}

void CHudkit_Button::internalMousePressed(vgui::MouseCode) { setPressedLook(true); }

void CHudkit_Button::internalMouseReleased(vgui::MouseCode code) {
    if (code == vgui::MouseCode::left)
        doClick();
    setPressedLook(false);
}

void CHudkit_Button::internalCursorExited() {
    setPressedLook(false);
    // Zero stops CHudkit_Panel::think from showing the tooltip after the cursor has left.
    hover_time_ = 0.0f;
}

void CHudkit_Button::setCommand(const char *text) { vgui_strcpy(command_, caption_capacity, text ? text : ""); }

void CHudkit_Button::closeParent() {
    vgui::Panel *parent = getParent();
    // With no parent at all, neither branch runs and the click closes nothing.
    if (auto *panel = dynamic_cast<CHudkit_Panel *>(parent))
        panel->fadeOut();
    else if (parent)
        parent->setVisible(false);
}

void CHudkit_Button::doClick() {
    switch (mode_) {
    case mode_close:
        closeParent();
        break;
    case mode_client_command:
        client_cmd(command_);
        break;
    case mode_server_command:
        server_cmd(command_);
        break;
    case mode_client_command_close:
        client_cmd(command_);
        closeParent();
        break;
    case mode_server_command_close:
        server_cmd(command_);
        closeParent();
        break;
    default:
        break;
    }
}

} // namespace hudkit
