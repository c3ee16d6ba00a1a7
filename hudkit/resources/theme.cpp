// theme.cpp - the built-in colours and the colour accessors.
#include "theme.h"

#include <cstdio>

namespace hudkit {

namespace {

// The built-in colours, stored form (fourth component: transparency).
constexpr ThemeColor builtin_background[2] = {{0, 0, 0, 160}, {128, 64, 0, 120}};
constexpr ThemeColor builtin_border[2] = {{255, 160, 0, 128}, {255, 255, 255, 64}};
// Counted as transparency: the 100 here is what parse_theme_color stores for an opacity of 155 in
// the theme file, since 255 - 155 = 100.
constexpr ThemeColor builtin_primary_font[2] = {{255, 160, 0, 100}, {255, 255, 255, 50}};
constexpr ThemeColor builtin_secondary_font[2] = {{255, 255, 0, 128}, {255, 255, 128, 64}};
constexpr ThemeColor builtin_warning[2] = {{255, 0, 0, 100}, {255, 0, 0, 50}};

// Widens the bytes to ints and passes the fourth on as stored, still transparency. Turning it into
// opacity here would invert it for each getter below.
void unpack(const ThemeColor &color, int &r, int &g, int &b, int &a) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

} // namespace

Theme builtin_theme(int index, const char *name) {
    Theme theme{};
    for (int alternate = 0; alternate < 2; ++alternate) {
        theme.background[alternate] = builtin_background[alternate];
        theme.border[alternate] = builtin_border[alternate];
        // The font array is indexed by alternate first and by primary or secondary second, the
        // order key_colors in the theme file parser also relies on.
        theme.font[alternate][0] = builtin_primary_font[alternate];
        theme.font[alternate][1] = builtin_secondary_font[alternate];
        theme.warning[alternate] = builtin_warning[alternate];
    }
    theme.index = index;
    // snprintf cuts a long name and still terminates it; a null name becomes an empty one.
    std::snprintf(theme.name, sizeof theme.name, "%s", name ? name : "");
    return theme;
}

void Theme::getBackgroundColor(bool alternate, int &r, int &g, int &b, int &a) const {
    // A bool converts to 0 or 1, so the index cannot leave the pair.
    unpack(background[alternate], r, g, b, a);
}

void Theme::getBorderColor(bool alternate, int &r, int &g, int &b, int &a) const {
    unpack(border[alternate], r, g, b, a);
}

void Theme::getPrimaryFontColor(bool alternate, int &r, int &g, int &b, int &a) const {
    unpack(font[alternate][0], r, g, b, a);
}

void Theme::getWarningColor(bool alternate, int &r, int &g, int &b, int &a) const {
    unpack(warning[alternate], r, g, b, a);
}

} // namespace hudkit
