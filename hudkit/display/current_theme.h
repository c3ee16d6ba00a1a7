// current_theme.h - the theme every panel colours itself from.
//
// The panels cannot know who picks the theme (the viewport sits above them),
// so the owner of the theme list registers the list here and the panels read
// its current element. Only the list is kept, not a theme: selecting another
// theme or appending to the list then needs no new registration, and a
// record moved by the list's growth is never read through a stale pointer.
#pragma once

#include "resources/theme_list.h"

namespace hudkit {

// The registered list's current theme, or the built-in theme while no list
// is registered.
const Theme &current_theme();

// Registers the list whose current theme the panels use (null: none). Its
// owner registers it before it makes its first panel and takes it back
// (with null) before the list is destroyed.
void set_theme_list(const ThemeList *list);

} // namespace hudkit
