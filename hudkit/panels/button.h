// button.h - CHudkit_Button: a captioned panel that runs a console command
// and can close its parent.
//
// Modes (the click action):
//   1 close the parent                 2 client_cmd(command)
//   3 server_cmd(command)              4 client_cmd(command), close the parent
//   5 server_cmd(command), close the parent; any other mode does nothing.
// Closing the parent fades a CHudkit_Panel parent out and hides any other.
// A press of any button shows the pressed look (the theme's alternate
// colours) until the release or until the cursor leaves; only a release of
// the left button clicks.
#pragma once

#include "panels/panel.h"

namespace hudkit {

class CHudkit_Button : public CHudkit_Panel {
public:
    enum Mode {
        mode_close = 1,
        mode_client_command = 2,
        mode_server_command = 3,
        mode_client_command_close = 4,
        mode_server_command_close = 5,
    };

    CHudkit_Button(const char *text, int mode, int x, int y, int wide, int tall);

    void internalCursorExited() override;
    void internalMousePressed(vgui::MouseCode code) override;
    void internalMouseReleased(vgui::MouseCode code) override;

    virtual void setCommand(const char *text); // at most 254 characters
    virtual void doClick();

    const char *getCommand() const { return command_; }

protected:
    // The pressed look on or off.
    void setPressedLook(bool on);
    void closeParent();

    int mode_;
    char command_[caption_capacity] = {};
};

} // namespace hudkit
