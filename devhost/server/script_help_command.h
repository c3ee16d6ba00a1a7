// script_help_command.h - the dev host's "script_help [name]" console
// command: the script reference of one name of the script API (a function,
// a class with its members, a property, a method), or the list of all
// names. The text is the one docs/script-api.md is written from: the
// scripting library's registration and its descriptions.
#pragma once

namespace devhost {

class Console;

void register_script_help_command(Console &console);

} // namespace devhost
