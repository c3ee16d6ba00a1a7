// theme_file.h - the theme file's syntax.
//
//   name { key "r g b opacity" "r g b opacity" ... }  name { ... } ...
//
// Keys (any letter case): BackgroundColor, BorderColor, PrimaryFontColor,
// SecondaryFontColor, WarningColor; the first value is the normal colour,
// the second the alternate one. The fourth number is opacity and is stored
// as 255 minus it; each number keeps its low byte. Any other token in a body
// is skipped on its own, so an unknown key and each of its values are
// skipped one by one. Tokens come from the host's parse_token.
#pragma once

#include "theme.h"

#include <vector>

namespace hudkit {

// Parses a zero-terminated theme text, appending each complete theme to
// `themes` with the indexes 1, 2, ... in file order. Returns the number of
// names read, which counts a name at the very end that has no body. A
// syntax error is printed and ends the parse; themes before it are kept.
int parse_theme_file(char *text, std::vector<Theme> &themes);

// Reads a colour value token: "%d %d %d %d" as red, green, blue, opacity.
// Components the token does not give keep the values of `fallback`.
ThemeColor parse_theme_color(const char *value, ThemeColor fallback);

} // namespace hudkit
