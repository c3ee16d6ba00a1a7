// profile_escape.cpp - escaping for the profile's JSON and SVG.
#include "profile/profile_escape.h"

#include <cstdint>
#include <cstdio>

namespace mapscript::profile {

namespace {

// Copies a name into JSON or XML output one UTF-8 sequence at a time. Both writers ask utf8_length
// how many bytes the next sequence takes; at 0 they write the replacement and move on a single
// byte, else they escape or copy the sequence whole.
constexpr char replacement[] = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence at text[i], 0 when none is.
size_t utf8_length(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 0x6, so 2; a stray continuation byte
    // such as 0x80 fits no pattern and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Tested before the loop reads on, so a sequence cut off by the end of the text is not read
    // past it.
    if (length == 0 || i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    if (length == 2 && lead < 0xC2)
        return 0; // overlong
    return length;
}

} // namespace

void append_json_string(std::string &out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = utf8_length(text, i);
        if (length == 0) {
            out += replacement;
            // One byte only: in E2 41 the 'A' is still kept.
            ++i;
            continue;
        }
        char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<uint8_t>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
}

void append_xml_text(std::string &out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = utf8_length(text, i);
        if (length == 0) {
            out += replacement;
            ++i;
            continue;
        }
        char c = text[i];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // The cast matters where char is signed: the lead byte of a longer sequence would be
            // negative and dropped as a control character.
            if (static_cast<uint8_t>(c) >= 0x20)
                out.append(text.substr(i, length));
        }
        i += length;
    }
}

} // namespace mapscript::profile
