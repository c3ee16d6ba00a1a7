// font_recipes.h - which installed font, how tall and how bold, each of the
// UI library's five bitmap fonts is baked from, for each screen width class.
#pragma once

#include <span>
#include <string>

namespace fontbake {

struct FontRecipe {
    const char *name;   // the UI library's font name, part of the file name
    const char *family; // the installed family (fontconfig name)
    int design_tall;    // pixel height on a 640-pixel-wide screen
    int weight;         // 400 regular, 700 bold
};

// The five fonts, in the library's font-list order (indexes 1 to 5).
std::span<const FontRecipe> font_recipes();

// The screen width classes a font file exists for.
std::span<const int> width_classes();

// The height for a width class: the design height scaled with the width.
int scaled_tall(const FontRecipe &recipe, int width_class);

// "gfx/vgui/fonts/<class>_<name>.tga", the path below the game folder.
std::string font_file_name(const FontRecipe &recipe, int width_class);

} // namespace fontbake
