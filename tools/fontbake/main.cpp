// main.cpp - fontbake: renders the UI library's five bitmap fonts for every
// screen width class from installed fonts, into a game folder.
//
//   fontbake [--out <game folder>]      (default: sample)
//
// Writes <game folder>/gfx/vgui/fonts/<class>_<name>.tga, run-length encoded
// TGA images in the toolkit's bitmap font layout.
#include "font_atlas.h"
#include "font_recipes.h"

#include "output_file.h"

#include "vgui/font.h"
#include "vgui/tga.h"
#include "nw_version.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool bake(const fontbake::FontRecipe &recipe, int width_class, const std::filesystem::path &game) {
    vgui::Font font(recipe.family, fontbake::scaled_tall(recipe, width_class), 0, 0.0f, recipe.weight, false, false,
                    false, false);
    auto bytes = vgui::encode_tga(fontbake::build_font_atlas(font), vgui::TgaEncoding::run_length);
    std::filesystem::path path = game / fontbake::font_file_name(recipe, width_class);
    if (!tools::write_output_file(path, bytes)) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("fontbake: %s (%d px, %zu bytes)\n", path.c_str(), font.getTall(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (nw_version_requested(argc, argv, "fontbake"))
        return 0;
    std::filesystem::path game = "sample";
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--out" && i + 1 < argc) {
            game = argv[++i];
            continue;
        }
        std::fputs("usage: fontbake [--out <game folder>]\n", stderr);
        return 2;
    }
    for (const fontbake::FontRecipe &recipe : fontbake::font_recipes())
        for (int width_class : fontbake::width_classes())
            if (!bake(recipe, width_class, game))
                return 1;
    return 0;
}
