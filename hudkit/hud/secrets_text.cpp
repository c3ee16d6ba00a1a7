// secrets_text.cpp - formatting the found-secrets line safely.
#include "hud/secrets_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace hudkit {

namespace {

// Widths and precisions beyond this are not a layout but a way to make the
// line huge; such a sequence is copied as text.
constexpr int max_field = 99;
// The longest conversion taken, '%' and letter included.
constexpr size_t max_conversion = 15;

// Length of an integer conversion starting at the '%' of `s`, or 0 when the
// sequence is not one.
size_t integer_conversion_length(const char *s) {
    size_t n = 1;
    bool alternate_form = false; // '#' is defined only for x, X and o
    while (s[n] && std::strchr("-+ #0", s[n]) && n < max_conversion) {
        alternate_form = alternate_form || s[n] == '#';
        ++n;
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (s[n] != '.')
                break;
            ++n;
        }
        int value = 0;
        while (s[n] >= '0' && s[n] <= '9') {
            value = value * 10 + (s[n] - '0');
            if (value > max_field)
                return 0;
            ++n;
        }
    }
    if (n + 1 > max_conversion || !s[n] || !std::strchr("diuxXo", s[n]))
        return 0;
    if (alternate_form && std::strchr("diu", s[n]))
        return 0;
    return n + 1;
}

} // namespace

void format_secrets(const char *format, int first, int second, char (&out)[secrets_text_max + 1]) {
    std::string line;
    const int numbers[2] = {first, second};
    int used = 0;
    for (const char *p = format ? format : ""; *p && line.size() < secrets_text_max;) {
        if (p[0] == '%' && p[1] == '%') {
            line += '%';
            p += 2;
            continue;
        }
        const size_t length = p[0] == '%' && used < 2 ? integer_conversion_length(p) : 0;
        if (length == 0) {
            line += *p++;
            continue;
        }
        char conversion[max_conversion + 1], piece[128];
        std::memcpy(conversion, p, length);
        conversion[length] = '\0';
        // A checked integer conversion with bounded width: it reads
        // one int (d, i) or one unsigned int (u, x, X, o).
        const int number = numbers[used++];
        const bool is_unsigned = std::strchr("uxXo", conversion[length - 1]) != nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        if (is_unsigned)
            std::snprintf(piece, sizeof piece, conversion, static_cast<unsigned>(number));
        else
            std::snprintf(piece, sizeof piece, conversion, number);
#pragma GCC diagnostic pop
        line += piece;
        p += length;
    }
    line.resize(std::min(line.size(), secrets_text_max));
    std::memcpy(out, line.c_str(), line.size() + 1);
}

} // namespace hudkit
