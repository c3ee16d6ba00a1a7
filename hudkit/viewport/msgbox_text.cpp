// msgbox_text.cpp - the "msgbox" command's argument substitution.
#include "viewport/msgbox_text.h"

namespace hudkit {

std::string format_msgbox_text(const char *text, const char *argument) {
    if (!text)
        text = "";
    if (!argument)
        argument = "";
    std::string out;
    bool substituted = false;
    // The limit is tested before each step, so a long argument can overshoot it once; the final
    // resize cuts that off.
    for (const char *p = text; *p && out.size() < msgbox_text_limit; ++p) {
        // Tested before "%s", so "%%s" gives the plain text "%s" and leaves the argument for a
        // later "%s".
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !substituted) {
            out += argument;
            substituted = true;
            ++p;
        } else {
            out += *p;
        }
    }
    if (out.size() > msgbox_text_limit)
        out.resize(msgbox_text_limit);
    return out;
}

} // namespace hudkit
