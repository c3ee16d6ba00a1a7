// ui_command_help.h - help texts for the commands the UI plug-in registers.
//
// The plug-in's table gives a command a name and a handler only; the host
// knows what the kit's UI library does with its words and says so in "help".
// A name it does not know (a newer library's) gets no text.
#pragma once

#include <string>
#include <string_view>

namespace devhost {

std::string ui_command_help(std::string_view name);

} // namespace devhost
