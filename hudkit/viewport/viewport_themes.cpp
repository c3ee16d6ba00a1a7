// viewport_themes.cpp - the one theme list of the library.
#include "viewport_themes.h"

#include <memory>

namespace hudkit {

namespace {
std::unique_ptr<ThemeList> themes;
}

ThemeList *viewport_themes() { return themes.get(); }

void build_viewport_themes() {
    if (themes)
        return;
    themes = std::make_unique<ThemeList>();
    themes->LoadThemes();
}

void drop_viewport_themes() { themes.reset(); }

} // namespace hudkit
