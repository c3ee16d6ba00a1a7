// font_list.h - the six fonts panels name by index.
//
//   0 the system font "Arial", 14 pixels (also the default font)
//   1 "NormalFont"  2 "TitleFont"  3 "Digits"  4 "ExtraFont"  5 "ExtraTitleFont"
//
// Indexes 1 to 5 are bitmap fonts read from "gfx\\vgui\\fonts\\<class>_<name>.tga"
// (the host's loader maps the backslashes), where the width class is the
// largest of 800, 1024, 1152, 1280 and 1600 not above the screen width, or
// 640 below 800. A font that cannot be loaded is the default font.
//
// Call order: the viewport's construction and every reset call RebuildFonts
// after the screen size is known (the start-up sequence reads it); panels
// then call getFont(index), at construction or at drawing time, so fonts
// follow the screen width of every level load.
//
// Pitfall: font objects are never destroyed. A rebuild empties the list but
// labels that took a font pointer keep drawing with it; reloading an
// unchanged file gives the same font object (font_file_cache.h).
#pragma once

#include "resources/font_file_cache.h"

#include "vgui/font.h"

#include <memory>
#include <vector>

namespace hudkit {

// Indexes of the font list.
inline constexpr int font_count = 6;

// The width class whose font files suit a screen `width` pixels wide.
int font_width_class(int width);

class FontList {
public:
    FontList() = default;
    FontList(const FontList &) = delete;
    FontList &operator=(const FontList &) = delete;

    // Empties the list and fills indexes 0 to 5 for the screen width of the
    // last `init` (screen()).
    void RebuildFonts();
    // One bitmap font by name, with its load line on the console; the
    // default font when the file is missing ("Failed") or its data is not a
    // bitmap font ("Bad Font").
    vgui::Font *LoadFont(const char *name);
    // The font at `index`; a bad index is reported on the console and gives
    // the default font.
    vgui::Font *getFont(int index);
    // Font index 0, made on first use and kept for the list's life.
    vgui::Font *default_font();
    int count() const { return static_cast<int>(fonts_.size()); }

private:
    std::vector<vgui::Font *> fonts_;
    std::unique_ptr<vgui::Font> default_font_;
    FontFileCache files_;
};

// The library's one list, never destroyed; the viewport works on it.
FontList &font_list();
// font_list().getFont(index): what panels call.
vgui::Font *getFont(int index);

} // namespace hudkit
