// game_text_menu.h - CHudkitMenu_GameText: a level's story or help text in a
// window with a title and one OK button.
//
// Opened by "menu_gametext <title key> <text key>"; both are looked up in
// the level's package (falling back to "GameUI"). The window takes the
// height of the wrapped text and centres itself on the design screen, with
// the OK button centred at its bottom. An empty title hides the title bar
// and the close button; OK, the close button and Esc fade the window out.
#pragma once

#include "panels/button.h"
#include "panels/text_panel.h"
#include "panels/window.h"

#include <memory>

namespace hudkit {

class CHudkitMenu_GameText : public CHudkit_Window {
public:
    explicit CHudkitMenu_GameText(vgui::Panel *parent); // the viewport, as for every window
    ~CHudkitMenu_GameText() override;

    // Sets title and text and lays the window out again; a second call
    // while the window shows replaces both without a new fade.
    void showText(const char *title_key, const char *text_key);

    CHudkit_TextPanel &textPanel() { return *text_panel_; }
    CHudkit_Button &okButton() { return *ok_button_; }

private:
    std::unique_ptr<CHudkit_TextPanel> text_panel_;
    std::unique_ptr<CHudkit_Button> ok_button_;
};

// The one game-text menu, or null while there is none.
CHudkitMenu_GameText *game_text_menu();

} // namespace hudkit
