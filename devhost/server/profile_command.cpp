// profile_command.cpp - the "profile" console command.
#include "server/profile_command.h"

#include "console.h"

namespace devhost {

namespace {

// The words are command, action, file. With no third word the variable keeps its value, which is
// how a bare "profile stop" still uses the file named at start.
void set_file(Console &console, const std::vector<std::string> &words) {
    if (words.size() > 2)
        console.cvar_set("ms_profile_file", words[2]);
}

} // namespace

void register_profile_command(Console &console) {
    console.cvar_set("ms_profile", "0");
    console.cvar_set("ms_profile_file", "");
    console.add_command("profile", [&console](const std::vector<std::string> &words) {
        // Tested before the words are read, so a refused line changes neither variable.
        if (console.origin() != LineOrigin::operator_input) {
            console.print("profile: the profiler is the operator's; a line of the modification cannot switch it\n");
            return;
        }
        // A bare "profile" gives an empty action, which ends at the usage line.
        std::string action = words.size() > 1 ? words[1] : "";
        if (action == "start") {
            set_file(console, words);
            console.cvar_set("ms_profile", "1");
        } else if (action == "stop") {
            set_file(console, words);
            console.cvar_set("ms_profile", "0");
        } else {
            console.print("usage: profile start [file] | profile stop [file]\n");
        }
    }, "profile start [file] | profile stop [file]: the script profiler (ms_profile); the report goes to "
       "<file>.txt, .json and .svg, or to the console");
}

// The quotes keep a file name with blanks in one word: my run;1 becomes profile start "my run1",
// the semicolon dropped rather than escaped.
std::string profile_start_line(const std::string &file) {
    std::string quoted = "\"";
    for (char c : file)
        if (c != '"' && c != '\n' && c != ';') // the console splits lines there; no path needs them
            quoted += c;
    return "profile start " + quoted + "\"";
}

} // namespace devhost
