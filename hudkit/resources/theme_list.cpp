// theme_list.cpp - loading the theme file and switching themes.
#include "theme_list.h"

#include "theme_file.h"

#include "interface/host_calls.h"

#include <strings.h>

namespace hudkit {

// The built-in theme goes in before any file is read, so current() has a record to return even
// when loading fails, and ReloadThemes can rely on front() being this one.
ThemeList::ThemeList() { themes_.push_back(builtin_theme(0, "_default")); }

void ThemeList::LoadThemes() {
    auto *text = static_cast<char *>(load_file(theme_file_path, nullptr));
    if (!text) {
        con_print("HUDKIT: failed to load \"gfx/vgui/themes.txt\"");
        return;
    }
    int count = parse_theme_file(text, themes_);
    // Theme records hold their name in their own array and no pointers, so the text can go once it
    // is parsed.
    free_file(text);
    con_dprintf("HUDKIT: %d themes loaded\n", count);
}

void ThemeList::ReloadThemes() {
    auto *text = static_cast<char *>(load_file(theme_file_path, nullptr));
    if (!text) {
        con_print("HUDKIT: failed to load \"gfx/vgui/themes.txt\"; the themes stay as they were\n");
        return;
    }
    // Starting from a copy of element 0 puts the file's first theme at position 1, the index
    // parse_theme_file gives it.
    std::vector<Theme> fresh{themes_.front()};
    int count = parse_theme_file(text, fresh);
    free_file(text);
    themes_ = std::move(fresh);
    // With current_ at 3 and a new file of two themes the size is 3, so 3 is out of range and
    // falls back to 0. An index still in range may now select a different theme.
    if (current_ >= themes_.size())
        current_ = 0;
    con_dprintf("HUDKIT: %d themes loaded\n", count);
}

bool ThemeList::SetCurrentTheme(int index) {
    if (index < 0 || static_cast<size_t>(index) >= themes_.size()) {
        con_printf("HUDKIT: SetCurrentTheme - bad theme index (%d)\n", index);
        return false;
    }
    current_ = static_cast<size_t>(index);
    return true;
}

bool ThemeList::SetCurrentTheme(const char *name) {
    // Both strcasecmp and the "%s" of the report need a real string.
    if (!name)
        name = "";
    for (size_t i = 0; i < themes_.size(); ++i) {
        if (strcasecmp(themes_[i].name, name) == 0)
            return SetCurrentTheme(static_cast<int>(i));
    }
    con_printf("HUDKIT: SetCurrentTheme - bad theme name (%s)\n", name);
    return false;
}

} // namespace hudkit
