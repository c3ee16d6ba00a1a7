// command_line.h - program arguments in the one-string form of a Windows
// command line, both ways.
//
// Windows hands a program its command line as one string and programs split
// it themselves; the kit passes such strings on (a launcher forwards its own
// command line to the engine). On POSIX the arguments arrive as a vector, so
// the string is rebuilt with the quoting that the Microsoft C runtime undoes,
// and split back with the same rules before a program is started. Both
// directions round-trip every argument, blanks, quotes and backslashes
// included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

// One argument as it would stand in a command line: unchanged when it has no
// blank, tab, line break or double quote and is not empty; otherwise in
// double quotes, with backslashes before a quote doubled and inner quotes
// escaped.
std::string quote_command_line_argument(std::string_view argument);

// The arguments quoted and joined by single blanks.
std::string build_command_line(const std::vector<std::string> &arguments);

// Splits a command line by the Microsoft C runtime's rules: blanks and tabs
// separate; double quotes group and are removed; 2n backslashes before a
// quote give n and the quote groups, 2n+1 give n and a literal quote; other
// backslashes are literal; inside quotes "" gives a literal quote.
std::vector<std::string> split_command_line(std::string_view line);

// This process's command line as the system reports it: every argument the
// program was started with (its own name first), before any toolkit removed
// options, rebuilt with build_command_line(). "" when the system cannot tell.
std::string process_command_line();

} // namespace os
