// window.h - CHudkit_Window: the base of the message box and the menus. A
// bordered panel on the viewport with a title bar (top corners cut, the
// theme's alternate colours) and a close button at its right end.
//
// While any window is visible the viewport shows the cursor and captures key
// presses; Esc fades out the last visible one. A window stays a child of the
// viewport: shouldRemove answers false (message boxes answer true once
// closed).
#pragma once

#include "panels/bit_button.h"
#include "panels/panel.h"

#include <memory>

namespace hudkit {

class CHudkit_Window : public CHudkit_Panel, public IHudkit_DeleteProxy {
public:
    // The window joins `parent` (the viewport) before it makes its title
    // bar, and hands it on as the layer of its close button's tooltip. The
    // title is lookup(title_key).
    CHudkit_Window(vgui::Panel *parent, const char *title_key, int x, int y, int wide, int tall);

    // A non-empty title shows the title bar and the close button; an empty
    // one hides both (the window itself stays).
    virtual void setTitle(const char *text);

    bool shouldRemove() override { return false; }

    CHudkit_Panel &titleBar() { return *title_bar_; }
    CHudkit_BitButton &closeButton() { return *close_button_; }

protected:
    std::unique_ptr<CHudkit_Panel> title_bar_;
    std::unique_ptr<CHudkit_BitButton> close_button_;
};

} // namespace hudkit
