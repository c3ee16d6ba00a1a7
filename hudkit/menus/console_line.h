// console_line.h - the command lines the menus send to the host's console.
//
// Their words come from console words a level supplies (target names), and
// the host splits its console input at line ends and at ';' outside quotes.
// So a target is always sent inside double quotes, with every '"' in it
// turned into '\'' and every CR or LF into a blank: whatever the name
// holds, the result is one well-formed command line.
#pragma once

#include <string>

namespace hudkit {

// "fire \"<target>\"\n"
std::string fire_line(const char *target);
// "vgui_dashboard_response \"<puzzle>\" \"<code>\"\n"
std::string dashboard_response_line(int puzzle_id, int code);

} // namespace hudkit
