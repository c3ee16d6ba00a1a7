// console_line.cpp - command lines of the menus.
#include "menus/console_line.h"

#include <cstdio>

namespace hudkit {

namespace {

// A console word made safe to stand between double quotes on one line.
std::string quoted_word(const char *word) {
    std::string text = "\"";
    for (const char *p = word ? word : ""; *p; ++p) {
        if (*p == '"')
            text += '\'';
        else if (*p == '\r' || *p == '\n')
            text += ' ';
        else
            text += *p;
    }
    return text + '"';
}

} // namespace

std::string fire_line(const char *target) { return "fire " + quoted_word(target) + "\n"; }

std::string dashboard_response_line(int puzzle_id, int code) {
    char line[64]; // two ints and the command name fit with room to spare
    std::snprintf(line, sizeof line, "vgui_dashboard_response \"%d\" \"%d\"\n", puzzle_id, code);
    return line;
}

} // namespace hudkit
