// console_help.h - the console's own guide: "help [command]" and
// "cvarlist [prefix]".
//
// The Console registers both when it is made, so every console has them; the
// texts come from what add_command was given, so a command registered later
// (a plug-in's, a host part's) is listed the moment it exists.
#pragma once

namespace devhost {

class Console;

void register_help_commands(Console &console);

} // namespace devhost
