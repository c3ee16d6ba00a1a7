// theme_list.h - the themes the library knows and the one in use.
//
// Element 0 is the built-in theme "_default"; LoadThemes appends the themes
// of "gfx/vgui/themes.txt" once. The current theme starts as "_default" and
// changes only through SetCurrentTheme. The owner (the viewport) pushes a
// change to its panels: SetCurrentTheme only says whether there was one.
#pragma once

#include "theme.h"

#include <cstddef>
#include <vector>

namespace hudkit {

inline constexpr const char *theme_file_path = "gfx/vgui/themes.txt";

class ThemeList {
public:
    ThemeList();

    // Reads the theme file through the host and prints how many theme names
    // it held (or that it could not be loaded).
    void LoadThemes();
    // Reads the theme file again into a fresh list after "_default", as a
    // reload of the UI's data asks. The current theme keeps its index when
    // the new list still has it, else "_default" is current. A file that
    // cannot be loaded leaves the list as it was (and says so).
    void ReloadThemes();

    // Selects the theme at `index`; false (after a console report) when
    // there is none.
    bool SetCurrentTheme(int index);
    // Selects the first theme whose name equals `name` ignoring letter case;
    // false (after a console report) when none does.
    bool SetCurrentTheme(const char *name);

    const Theme &current() const { return themes_[current_]; }
    const std::vector<Theme> &themes() const { return themes_; }

private:
    std::vector<Theme> themes_;
    // An index, not a pointer: appending may move the records.
    size_t current_ = 0;
};

} // namespace hudkit
