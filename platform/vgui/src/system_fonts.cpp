// system_fonts.cpp - font file lookup through fontconfig, one configuration
// for every font the process makes.
#include "vgui/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

namespace vgui {

namespace {

constexpr const char *debian_liberation_dir = "/usr/share/fonts/truetype/liberation/";

struct PatternFree {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

struct ConfigFree {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
};

// The configuration with the font list, built once for the process: building
// it scans every font directory and costs more than the font being made.
// Destroyed at exit, which also gives back what fontconfig hangs off it.
FcConfig *shared_config() {
    static const std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
    return config.get();
}

std::string fontconfig_match(const char *family, FontWeight weight, FontSlant slant) {
    FcConfig *config = shared_config();
    if (!config)
        return {};
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight == FontWeight::bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, slant == FontSlant::italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    std::string path;
    FcChar8 *file = nullptr;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char *>(file);
    return path;
}

std::string debian_fallback(FontWeight weight, FontSlant slant) {
    const char *style = weight == FontWeight::bold ? (slant == FontSlant::italic ? "BoldItalic" : "Bold")
                                                   : (slant == FontSlant::italic ? "Italic" : "Regular");
    std::string path = std::string(debian_liberation_dir) + "LiberationSans-" + style + ".ttf";
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

} // namespace

std::string find_font_file(const char *family, FontWeight weight, FontSlant slant) {
    std::string path = fontconfig_match(family && *family ? family : "Arial", weight, slant);
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error))
        return path;
    return debian_fallback(weight, slant);
}

} // namespace vgui
