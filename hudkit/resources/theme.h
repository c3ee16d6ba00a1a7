// theme.h - a colour theme: five colour pairs under a name.
//
// Colours are stored in the toolkit's convention: the fourth component
// counts transparency (0 opaque, 255 invisible). Each pair holds the normal
// colour and the alternate one, which a panel draws with while its alternate
// flag is set (pressed buttons, title bars).
#pragma once

#include <cstdint>

namespace hudkit {

struct ThemeColor {
    uint8_t r, g, b, a;
};

// Theme names are kept in a 64-byte field: at most 63 characters.
inline constexpr int theme_name_size = 64;

struct Theme {
    ThemeColor background[2]; // [alternate]
    ThemeColor border[2];     // [alternate]
    ThemeColor font[2][2];    // [alternate][0 primary, 1 secondary]
    ThemeColor warning[2];    // [alternate]
    int index;                // position in the theme list
    char name[theme_name_size];

    // The colours panels draw with, as R, G, B and transparency. The
    // secondary text colours are kept but read by no panel.
    void getBackgroundColor(bool alternate, int &r, int &g, int &b, int &a) const;
    void getBorderColor(bool alternate, int &r, int &g, int &b, int &a) const;
    void getPrimaryFontColor(bool alternate, int &r, int &g, int &b, int &a) const;
    void getWarningColor(bool alternate, int &r, int &g, int &b, int &a) const;
};

// The built-in colours under `name` (cut to 63 characters): the default
// theme, and the start of every theme read from the theme file.
Theme builtin_theme(int index, const char *name);

} // namespace hudkit
