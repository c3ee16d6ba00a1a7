// detached_process.h - starting a program that outlives its starter.
//
// The program runs in its own session, is nobody's child to reap, and is
// never waited for; the starter only learns whether it could be started. The
// arguments go to the program as a vector: no shell ever sees them, so
// blanks, quotes and shell characters in them are plain text.
#pragma once

#include <string>
#include <vector>

namespace os {

// Runs the program `arguments[0]` with `arguments` as its argument vector
// and `directory` as its working directory ("" keeps the caller's). A name
// without a slash is looked up in PATH; a relative path is taken against the
// caller's current directory, before the change of directory. Returns true
// once the program image is running, false when it could not be started
// (no arguments, no such program, no such directory, no resources).
bool start_detached(const std::vector<std::string> &arguments, const std::string &directory);

} // namespace os
