// message_box.h - CHudkit_MessageBox: a small window centred on the screen
// with a wrapped text, an optional icon and one or two buttons.
//
// Made by the "msgbox" console command and by the load-confirmation game
// state; the callers look the texts up first. The box joins the parent it is
// handed (the viewport) and fades in. The dismiss button (and Esc, or the
// title bar's close button) fades it out; the confirm button first runs the
// command with client_cmd. Once faded out it is invisible, shouldRemove
// answers true and the viewport's think pass detaches and destroys it.
//
// Flags (bit 0 means nothing):
//   2  Yes (confirm) and No (dismiss)
//   4  OK (confirm) and Cancel (dismiss), when 2 is not set
//   8  exclamation icon; 16 question icon; 32 information icon (the first
//      of these that is set wins)
// Without 2 and 4 there is one button, OK, that only closes the box.
#pragma once

#include "panels/button.h"
#include "panels/text_panel.h"
#include "panels/window.h"

#include <memory>

namespace hudkit {

class ImageHandle;

class CHudkit_MessageBox : public CHudkit_Window {
public:
    enum Flags {
        flag_yes_no = 2,
        flag_ok_cancel = 4,
        flag_exclamation = 8,
        flag_question = 16,
        flag_information = 32,
    };

    CHudkit_MessageBox(vgui::Panel *parent, const char *text, const char *title, const char *command, int flags);

    void paintBackground() override;
    bool shouldRemove() override { return !isVisible(); }

    CHudkit_TextPanel &textPanel() { return *text_panel_; }
    CHudkit_Button &dismissButton() { return *dismiss_button_; }
    CHudkit_Button *confirmButton() { return confirm_button_.get(); } // null with one button
    ImageHandle *icon() const { return icon_; }                       // null without an icon

private:
    std::unique_ptr<CHudkit_TextPanel> text_panel_;
    std::unique_ptr<CHudkit_Button> dismiss_button_;
    std::unique_ptr<CHudkit_Button> confirm_button_;
    ImageHandle *icon_ = nullptr; // the image loader owns it
};

} // namespace hudkit
