// theme_file.cpp - parsing theme definitions from the host's tokens.
#include "theme_file.h"

#include "interface/host_calls.h"

#include "hudkit.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace hudkit {

namespace {

const char *const brace_expected = "HUDKIT: error parsing \"gfx/vgui/themes.txt\": '{' expected\n";

// Token buffer: the size the host's parse_token writes into.
using Token = char[HUDKIT_TOKEN_SIZE];

// The next token, or null at the end of the text. Past the end the host is
// not asked again, and the last byte is forced to a terminator so that a
// host overfilling the buffer cannot make it run on.
char *next_token(char *position, Token &token) {
    token[0] = '\0';
    if (!position)
        return nullptr;
    char *next = parse_token(position, token);
    token[sizeof(Token) - 1] = '\0';
    return next;
}

// The two colours (normal, alternate) a key names, or false for other tokens.
bool key_colors(Theme &theme, const char *key, ThemeColor *pair[2]) {
    struct Key {
        const char *name;
        ThemeColor *normal, *alternate;
    };
    const Key keys[] = {
        {"BackgroundColor", &theme.background[0], &theme.background[1]},
        {"BorderColor", &theme.border[0], &theme.border[1]},
        {"PrimaryFontColor", &theme.font[0][0], &theme.font[1][0]},
        {"SecondaryFontColor", &theme.font[0][1], &theme.font[1][1]},
        {"WarningColor", &theme.warning[0], &theme.warning[1]},
    };
    for (const Key &k : keys) {
        if (strcasecmp(k.name, key) == 0) {
            pair[0] = k.normal;
            pair[1] = k.alternate;
            return true;
        }
    }
    return false;
}

// One "%d" conversion: optional white space and sign, then digits. Keeps the
// low byte of the value however long the number is. False when no number.
bool scan_number(const char *&p, uint8_t &low_byte) {
    const char *s = p;
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    if (!std::isdigit(static_cast<unsigned char>(*s)))
        return false;
    uint32_t value = 0; // wraps: only the low byte is wanted
    while (std::isdigit(static_cast<unsigned char>(*s)))
        value = value * 10 + static_cast<uint32_t>(*s++ - '0');
    low_byte = static_cast<uint8_t>(negative ? 0u - value : value);
    p = s;
    return true;
}

// A body after its "{": each key's two values fill its colour pair. Returns
// the position after the closing "}", or null when the text ended first.
char *parse_body(char *position, Theme &theme, Token &token) {
    Theme builtin = builtin_theme(0, "");
    for (;;) {
        position = next_token(position, token);
        if (!position)
            return nullptr;
        if (std::strcmp(token, "}") == 0)
            return position;
        ThemeColor *pair[2];
        if (!key_colors(theme, token, pair))
            continue;
        ThemeColor *builtin_pair[2];
        key_colors(builtin, token, builtin_pair);
        for (int alternate = 0; alternate < 2; ++alternate) {
            position = next_token(position, token);
            *pair[alternate] = parse_theme_color(token, *builtin_pair[alternate]);
        }
    }
}

} // namespace

ThemeColor parse_theme_color(const char *value, ThemeColor fallback) {
    uint8_t *components[3] = {&fallback.r, &fallback.g, &fallback.b};
    const char *p = value;
    for (uint8_t *component : components) {
        if (!scan_number(p, *component))
            return fallback;
    }
    uint8_t opacity;
    if (scan_number(p, opacity))
        fallback.a = static_cast<uint8_t>(255 - opacity);
    return fallback;
}

int parse_theme_file(char *text, std::vector<Theme> &themes) {
    Token token;
    int next_index = 1;
    bool expecting_name = true;
    // A body always follows a name, whose theme is made as a value and
    // cannot fail to exist, so there is no body outside a theme to report.
    Theme pending{};
    for (char *position = next_token(text, token); position; position = next_token(position, token)) {
        if (expecting_name) {
            expecting_name = false;
            pending = builtin_theme(next_index++, token);
            continue;
        }
        if (std::strcmp(token, "{") != 0) {
            con_print(brace_expected);
            break;
        }
        position = parse_body(position, pending, token);
        themes.push_back(pending);
        if (!position)
            break;
        expecting_name = true;
    }
    return next_index - 1;
}

} // namespace hudkit
