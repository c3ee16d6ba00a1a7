// main.cpp - fontbake: renders the UI library's five bitmap fonts for every
// screen width class, into a game folder.
//
//   fontbake --out <game folder> [--font <file.ttf|.otf>] [--size <px>] [--weight <100-900>]
//            [--name <UI font name>]
//
// Writes <game folder>/gfx/vgui/fonts/<class>_<name>.tga, run-length encoded
// TGA images in the toolkit's bitmap font layout. Without --font the five
// fonts come from the installed families of the sample's recipes (the
// sample's own files are baked so: fontbake --out sample). --font draws them
// from one font file instead; --size (pixel height on the 640-wide design
// grid, scaled for each width class) and --weight replace the recipes' own,
// and --name bakes that one font alone. Nothing is written without --out.
#include "font_atlas.h"
#include "font_recipes.h"

#include "output_file.h"

#include "vgui/font.h"
#include "vgui/tga.h"
#include "nw_version.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Design heights a UI font may have: the largest class (1600) draws 2.5
// times taller, and the atlas of 256 cells must stay within a TGA's bounds.
constexpr int min_size = 4;
constexpr int max_size = 64;
constexpr int min_weight = 100;
constexpr int max_weight = 900;

struct Options {
    std::filesystem::path out;
    std::string font_file; // empty: the recipes' installed families
    int size = 0;          // 0: the recipe's
    int weight = 0;        // 0: the recipe's
    std::string name;      // empty: all five
};

void usage() {
    std::fputs("usage: fontbake --out <game folder> [--font <file.ttf|.otf>] [--size <px>] [--weight <100-900>]\n"
               "                [--name <UI font name>]\n"
               "  bakes the UI's bitmap fonts into <game folder>/gfx/vgui/fonts/; without --font from the\n"
               "  installed families the sample uses (fontbake --out sample bakes the sample's own files)\n",
               stderr);
}

bool parse_number(const char *text, int low, int high, int &value, const char *option) {
    const char *end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    if (error == std::errc() && stop == end && value >= low && value <= high)
        return true;
    std::fprintf(stderr, "fontbake: %s takes a whole number %d to %d, not \"%s\"\n", option, low, high, text);
    return false;
}

// False (after a message) on a bad command line.
bool parse_options(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "fontbake: %s\n", option.starts_with("--") ? (option + " needs a value").c_str()
                                                                              : ("unknown argument " + option).c_str());
            return false;
        }
        const char *value = argv[++i];
        if (option == "--out")
            options.out = value;
        else if (option == "--font")
            options.font_file = value;
        else if (option == "--name")
            options.name = value;
        else if (option == "--size") {
            if (!parse_number(value, min_size, max_size, options.size, "--size"))
                return false;
        } else if (option == "--weight") {
            if (!parse_number(value, min_weight, max_weight, options.weight, "--weight"))
                return false;
        } else {
            std::fprintf(stderr, "fontbake: unknown option %s\n", option.c_str());
            return false;
        }
    }
    if (options.out.empty()) {
        std::fputs("fontbake: no output folder: name one with --out\n", stderr);
        return false;
    }
    return true;
}

bool known_name(const std::string &name) {
    for (const fontbake::FontRecipe &recipe : fontbake::font_recipes())
        if (name == recipe.name)
            return true;
    return false;
}

std::unique_ptr<vgui::Font> make_font(const fontbake::FontRecipe &recipe, int tall, const Options &options) {
    const int weight = options.weight ? options.weight : recipe.weight;
    if (options.font_file.empty())
        return std::make_unique<vgui::Font>(recipe.family, tall, 0, 0.0f, weight, false, false, false, false);
    return vgui::Font::fromFile(recipe.name, options.font_file, tall, weight);
}

bool bake(const fontbake::FontRecipe &recipe, int width_class, const Options &options) {
    fontbake::FontRecipe sized = recipe;
    if (options.size)
        sized.design_tall = options.size;
    std::unique_ptr<vgui::Font> font = make_font(recipe, fontbake::scaled_tall(sized, width_class), options);
    if (!font) {
        std::fprintf(stderr, "fontbake: %s is no font file FreeType reads (TrueType or OpenType)\n",
                     options.font_file.c_str());
        return false;
    }
    auto bytes = vgui::encode_tga(fontbake::build_font_atlas(*font), vgui::TgaEncoding::run_length);
    std::filesystem::path path = options.out / fontbake::font_file_name(recipe, width_class);
    if (!tools::write_output_file(path, bytes)) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("fontbake: %s (%d px, %zu bytes)\n", path.string().c_str(), font->getTall(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (nw_version_requested(argc, argv, "fontbake"))
        return 0;
    Options options;
    if (!parse_options(argc, argv, options)) {
        usage();
        return 2;
    }
    if (!options.name.empty() && !known_name(options.name)) {
        std::fprintf(stderr, "fontbake: --name takes one of the UI's fonts (NormalFont, TitleFont, Digits, "
                             "ExtraFont, ExtraTitleFont), not \"%s\"\n",
                     options.name.c_str());
        usage();
        return 2;
    }
    for (const fontbake::FontRecipe &recipe : fontbake::font_recipes()) {
        if (!options.name.empty() && options.name != recipe.name)
            continue;
        for (int width_class : fontbake::width_classes())
            if (!bake(recipe, width_class, options))
                return 1;
    }
    return 0;
}
