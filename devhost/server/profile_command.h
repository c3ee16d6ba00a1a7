// profile_command.h - the "profile" console command over the scripting
// library's profiler variables.
//
//   profile start [file]   ms_profile 1 (and ms_profile_file <file>): the
//                          library records from its next server frame;
//   profile stop [file]    ms_profile 0: it stops at its next frame, or when
//                          the level ends, and writes <file>.txt/.json/.svg
//                          (the file given here, else the one given at
//                          start), or prints the report when there is none.
//
// The variables are the operator's, so is the command: a line of the
// modification is refused.
#pragma once

#include <string>

namespace devhost {

class Console;

// Registers the command and the two variables (off, no file).
void register_profile_command(Console &console);

// The console line --profile <file> stands for.
std::string profile_start_line(const std::string &file);

} // namespace devhost
