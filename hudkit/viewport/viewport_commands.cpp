// viewport_commands.cpp - the library's console commands. Each reads its
// words through the host (word 0 is the command name) and does nothing
// while there is no viewport.
#include "viewport/viewport.h"

#include "interface/host_calls.h"
#include "menus/dashboard_menu.h"
#include "menus/game_text_menu.h"
#include "menus/keypad_menu.h"
#include "menus/renderer_menu.h"
#include "panels/panel.h"
#include "panels/message_box.h"
#include "resources/text_lookup.h"
#include "viewport/msgbox_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace hudkit {

namespace {

// The integer value of a console word, as atoi reads it ("2dark" is 2), but
// saturated instead of undefined when the digits do not fit.
int word_int(const char *word) {
    long v = std::strtol(word, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

void cmd_set_theme() {
    CHudkit_Viewport *view = viewport();
    if (!view || cmd_argc() < 2)
        return;
    const char *word = cmd_argv(1);
    if (word[0] >= '0' && word[0] <= '9')
        view->SetCurrentTheme(word_int(word));
    else
        view->SetCurrentTheme(word);
}

// msgbox <text key> <title key> <flags> [argument]: the texts are copied
// out of the lookup buffers before the box makes lookups of its own.
void cmd_msgbox() {
    CHudkit_Viewport *view = viewport();
    if (!view || cmd_argc() < 4)
        return;
    const char *looked_up = lookup(cmd_argv(1));
    const std::string text = cmd_argc() >= 5 ? format_msgbox_text(looked_up, cmd_argv(4)) : std::string(looked_up);
    const std::string title = lookup(cmd_argv(2));
    view->showMessageBox(text.c_str(), title.c_str(), "", word_int(cmd_argv(3)));
}

void cmd_hud_enable() {
    CHudkit_Viewport *view = viewport();
    if (!view)
        return;
    if (cmd_argc() < 2 || word_int(cmd_argv(1)) == -1) {
        con_printf("hud_enable is \"%d\"\n", view->hud_enabled() ? 1 : 0);
        return;
    }
    view->set_hud_enabled(word_int(cmd_argv(1)) != 0);
}

// A menu command leaves its menu open and fading in. A menu that is fading
// out is still visible but about to hide: it fades back in from where it
// is, or the command (and the keys that follow it) would be lost.
void open_menu(CHudkit_Panel &menu) {
    if (!menu.isVisible() || menu.getFade() == CHudkit_Panel::Fade::out)
        menu.fadeIn();
}

void cmd_menu_renderer() {
    if (CHudkit_Panel *menu = renderer_menu())
        open_menu(*menu);
}

void cmd_menu_gametext() {
    CHudkitMenu_GameText *menu = game_text_menu();
    if (!menu || cmd_argc() < 3)
        return;
    menu->showText(cmd_argv(1), cmd_argv(2));
    open_menu(*menu);
}

void cmd_menu_keypad() {
    CHudkitMenu_Keypad *keypad = keypad_menu();
    if (!keypad || cmd_argc() < 4)
        return;
    keypad->setup(cmd_argv(1), cmd_argv(2), cmd_argv(3), cmd_argc() == 4 ? "" : cmd_argv(4));
    open_menu(*keypad);
}

void cmd_menu_dashboard() {
    CHudkitMenu_Dashboard *dashboard = dashboard_menu();
    if (!dashboard || cmd_argc() < 4)
        return;
    dashboard->setPuzzle(cmd_argv(1), cmd_argv(2), word_int(cmd_argv(3)));
    open_menu(*dashboard);
}

void cmd_keypad_input() {
    CHudkitMenu_Keypad *keypad = keypad_menu();
    if (cmd_argc() < 2 || !keypad || !keypad->isVisible())
        return;
    keypad->pressKey(word_int(cmd_argv(1)));
}

} // namespace

void CHudkit_Viewport::registerCommands() {
    add_command("set_theme", cmd_set_theme);
    add_command("msgbox", cmd_msgbox);
    add_command("hud_enable", cmd_hud_enable);
    add_command("menu_renderer", cmd_menu_renderer);
    add_command("menu_gametext", cmd_menu_gametext);
    add_command("menu_keypad", cmd_menu_keypad);
    add_command("menu_dashboard", cmd_menu_dashboard);
    add_command("keypad_input", cmd_keypad_input);
}

} // namespace hudkit
