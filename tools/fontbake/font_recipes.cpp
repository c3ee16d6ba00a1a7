// font_recipes.cpp - the recipe table.
#include "font_recipes.h"

namespace fontbake {

namespace {

constexpr int design_width = 640;
constexpr int regular = 400;
constexpr int bold = 700;

// Heights chosen for the panels that use them on the 640 x 480 design grid:
// captions and buttons (NormalFont), title bars and notices (TitleFont), the
// HUD numbers in 40-unit-tall panels (Digits), small print (ExtraFont), the
// centred game-state notice (ExtraTitleFont).
constexpr FontRecipe recipes[] = {
    {"NormalFont", "Arial", 12, regular}, {"TitleFont", "Arial", 15, bold},
    {"Digits", "Arial", 28, bold},        {"ExtraFont", "Arial", 10, regular},
    {"ExtraTitleFont", "Arial", 22, bold},
};

constexpr int classes[] = {640, 800, 1024, 1152, 1280, 1600};

} // namespace

std::span<const FontRecipe> font_recipes() { return recipes; }

std::span<const int> width_classes() { return classes; }

int scaled_tall(const FontRecipe &recipe, int width_class) {
    return (recipe.design_tall * width_class + design_width / 2) / design_width;
}

std::string font_file_name(const FontRecipe &recipe, int width_class) {
    return "gfx/vgui/fonts/" + std::to_string(width_class) + "_" + recipe.name + ".tga";
}

} // namespace fontbake
