// The baker's atlas read back through the toolkit's bitmap font reader, and
// the baked files of the sample game folder.
#include "font_atlas.h"
#include "font_recipes.h"

#include "vgui/font.h"
#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Bakes an atlas from a system font, encodes it as TGA and loads it through the toolkit's bitmap
// font constructor, which must give back the same metrics. The other tests check the recipe
// table's names and heights, and the baked files kept in the sample folder against those recipes.
TEST(FontAtlas, ReadsBackWithTheSameAdvancesAndHeight) {
    vgui::Font system("Arial", 17, 0, 0.0f, 700, false, false, false, false);
    auto bytes = vgui::encode_tga(fontbake::build_font_atlas(system), vgui::TgaEncoding::run_length);
    // The height passed here is 14, but 17 is expected below: a bitmap font takes its height from
    // the image.
    vgui::Font baked("Arial", bytes.data(), static_cast<int>(bytes.size()), 14, 0, 0.0f, 0, false, false, false,
                     false);
    ASSERT_TRUE(baked.isBitmapFont());
    EXPECT_EQ(baked.getTall(), 17);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(baked.getGlyph(static_cast<unsigned char>(c)).advance,
                  system.getGlyph(static_cast<unsigned char>(c)).advance)
            << "character " << c;
}

TEST(FontRecipes, FileNamesAndScaledHeights) {
    // Relies on the table's order, with Digits third.
    const fontbake::FontRecipe &digits = fontbake::font_recipes()[2];
    EXPECT_STREQ(digits.name, "Digits");
    EXPECT_EQ(fontbake::font_file_name(digits, 1024), "gfx/vgui/fonts/1024_Digits.tga");
    EXPECT_EQ(fontbake::scaled_tall(digits, 640), digits.design_tall);
    // (28 * 1280 + 320) / 640 = 56; the added half only matters for widths that do not divide
    // evenly.
    EXPECT_EQ(fontbake::scaled_tall(digits, 1280), 2 * digits.design_tall);
}

TEST(SampleFonts, EveryBakedFileOfTheSampleIsABitmapFont) {
    const std::filesystem::path sample = std::filesystem::path(NW_SOURCE_DIR) / "sample";
    for (const auto &recipe : fontbake::font_recipes())
        for (int width_class : fontbake::width_classes()) {
            std::ifstream in(sample / fontbake::font_file_name(recipe, width_class), std::ios::binary);
            // A missing file ends the test at once, while a wrong font is reported and the loop
            // goes on.
            ASSERT_TRUE(in) << fontbake::font_file_name(recipe, width_class);
            std::vector<char> data{std::istreambuf_iterator<char>(in), {}};
            vgui::Font font("Arial", data.data(), static_cast<int>(data.size()), 14, 0, 0.0f, 0, false, false,
                            false, false);
            EXPECT_TRUE(font.isBitmapFont()) << fontbake::font_file_name(recipe, width_class);
            // Ties the files to the recipe table: after a change of a design height the sample
            // fonts must be baked again. ExtraFont at 800, for example, must be (10 * 800 + 320) /
            // 640 = 13 pixels tall.
            EXPECT_EQ(font.getTall(), fontbake::scaled_tall(recipe, width_class));
        }
}

} // namespace
