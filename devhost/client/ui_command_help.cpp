// ui_command_help.cpp - what the UI library's commands do with their words.
#include "client/ui_command_help.h"

#include <array>
#include <utility>

namespace devhost {

namespace {

// Gives the help text of a UI command by name, from a fixed table searched front to back. Each
// text opens with a usage line, since the console's list of commands shows the first line alone;
// more goes after a line feed. The count in the type must grow with the table, or an added entry
// does not compile.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> ui_commands{{
    {"set_theme", "set_theme <name | index>: chooses the UI's theme"},
    {"msgbox", "msgbox <text key> <title key> <style> [argument]: opens a message box\n"
               "The keys are looked up in the GameUI string package."},
    {"hud_enable", "hud_enable [0 | 1]: shows or hides the HUD; alone it says which"},
    {"menu_renderer", "menu_renderer: opens the renderer options"},
    {"menu_gametext", "menu_gametext <title key> <text key>: opens a text window"},
    {"menu_keypad", "menu_keypad <code> <text key> <success target> [failure target]: opens the code lock\n"
                    "The right code fires the success target, a wrong one the failure target."},
    {"menu_dashboard", "menu_dashboard <title key> <layout key> <puzzle>: opens the pipe puzzle\n"
                       "Its answer comes back as vgui_dashboard_response <puzzle> <code>."},
    {"keypad_input", "keypad_input <key>: presses a key of the open code lock"},
    {"hud_reload", "hud_reload [themes] [texts] [fonts] [images]: reads the UI's data again (all four alone)\n"
                   "--watch sends it when those files change; a half-written package is refused."},
}};

} // namespace

// Names match exactly, letter case included; the text is copied out.
std::string ui_command_help(std::string_view name) {
    for (const auto &[command, help] : ui_commands)
        if (command == name)
            return std::string(help);
    // An empty text is what add_command takes as no help given.
    return {};
}

} // namespace devhost
