// own_command_line.cpp - the process command line from the Windows loader.
//
// Windows keeps the command line as one string already: it is handed on
// unchanged, and programs are started from such a string (os/shell_open.h).
#include "os/command_line.h"

#include <windows.h>

namespace os {

std::string process_command_line() {
    const char *line = GetCommandLineA();
    return line ? std::string(line) : std::string();
}

} // namespace os
