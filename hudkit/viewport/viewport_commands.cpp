// viewport_commands.cpp - the library's console commands. Each reads its
// words through the host (word 0 is the command name) and does nothing
// while there is no viewport.
#include "viewport/viewport.h"

#include "interface/host_calls.h"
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

// later: each menu command acts once its menu exists; a missing menu makes
// the command do nothing.
void cmd_menu_renderer() {}
void cmd_menu_gametext() {}
void cmd_menu_keypad() {}
void cmd_menu_dashboard() {}
void cmd_keypad_input() {}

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
