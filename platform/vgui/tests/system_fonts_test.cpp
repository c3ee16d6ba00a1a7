// The font finder: every family and style the UI asks for gives a font file
// FreeType reads, whatever the system has installed (fontconfig on Linux, the
// Fonts folder or the bundled fonts on Windows).
#include "vgui/font.h"
#include "vgui/system_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using vgui::FontSlant;
using vgui::FontWeight;

struct Face {
    FontWeight weight;
    FontSlant slant;
};
constexpr Face faces[] = {{FontWeight::regular, FontSlant::upright},
                          {FontWeight::bold, FontSlant::upright},
                          {FontWeight::regular, FontSlant::italic},
                          {FontWeight::bold, FontSlant::italic}};

TEST(SystemFonts, EveryStyleOfArialIsAFileOfItsOwnThatDraws) {
    std::set<std::string> seen;
    for (const Face &face : faces) {
        const std::string path = vgui::find_font_file("Arial", face.weight, face.slant);
        SCOPED_TRACE(path);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_TRUE(seen.insert(path).second) << "two styles share one file";
        std::unique_ptr<vgui::Font> font = vgui::Font::fromFile("Arial", path, 16, 400);
        ASSERT_NE(font, nullptr);
        int wide = 0, tall = 0;
        font->getTextSize("Arial", wide, tall);
        EXPECT_GT(wide, 0);
    }
}

// No family, an empty one and one nobody installs all still give a font:
// the first two are Arial's, the last whatever the system stands in.
TEST(SystemFonts, AMissingOrUnknownFamilyStillGivesAFont) {
    for (const Face &face : faces) {
        const std::string arial = vgui::find_font_file("Arial", face.weight, face.slant);
        EXPECT_EQ(vgui::find_font_file(nullptr, face.weight, face.slant), arial);
        EXPECT_EQ(vgui::find_font_file("", face.weight, face.slant), arial);
        const std::string unknown = vgui::find_font_file("No Such Family 0x7f", face.weight, face.slant);
        EXPECT_TRUE(std::filesystem::is_regular_file(unknown)) << unknown;
    }
}

} // namespace
