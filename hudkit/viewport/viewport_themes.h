// viewport_themes.h - the viewport's theme list.
//
// The viewport owns the theme list; until the viewport class exists the list
// is kept here and built where the viewport's construction builds it: on the
// first init, after the string packages. The viewport takes it over as a
// member, with "set_theme" and the recolouring of its panels.
#pragma once

#include "resources/theme_list.h"

namespace hudkit {

// The list, or null before the first init.
ThemeList *viewport_themes();

// Builds the list on the first call (the default theme, then the theme
// file); later calls do nothing, as the theme file is read once.
void build_viewport_themes();

// Forgets the list, so that the next init reads the theme file again as a
// fresh process would (tests).
void drop_viewport_themes();

} // namespace hudkit
