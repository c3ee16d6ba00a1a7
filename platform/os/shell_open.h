// shell_open.h - the shell's "open" verb: run a program, or hand anything
// else (a web address, a document) to the desktop's default handler.
//
// Stands in for ShellExecute(owner, "open", file, parameters, directory,
// SW_SHOWNORMAL). The parameter string is split by the Windows command-line
// rules (os/command_line.h) and the parts go to the program as its argument
// vector; no shell is involved. The start is detached (os/detached_process.h).
//
// Pitfall: shell_open hands a program file that cannot be run (no execute
// permission, a damaged file) to the desktop handler as a document. A caller
// that means to start a program uses run_program, which never does.
#pragma once

#include <string>

namespace os {

// The desktop's handler for addresses and documents, looked up in PATH.
inline constexpr const char *desktop_open_program = "xdg-open";

// When `file` is an executable file, runs it with `parameters` split into
// arguments after it, in `directory` ("" keeps ours). Otherwise runs the
// desktop handler with `file` as its one argument; `parameters` are then
// ignored, as the shell ignores them for documents. True when the program
// started.
bool shell_open(const std::string &file, const std::string &parameters, const std::string &directory);

// Runs the program `file` with `parameters` split into arguments after it,
// in `directory` ("" keeps ours). False when it could not be started: no
// such file, not a regular executable file, or the start itself failed.
bool run_program(const std::string &file, const std::string &parameters, const std::string &directory);

} // namespace os
