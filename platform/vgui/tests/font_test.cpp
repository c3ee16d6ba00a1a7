// Fonts: bitmap fonts read from the documented TGA layout, and the system
// font drawn with FreeType.
#include "vgui/bitmap_font_format.h"
#include "vgui/font.h"
#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace bf = vgui::bitmap_font;

constexpr int cell_wide = 16;
constexpr int cell_tall = 5;

// An atlas in which 'A' is 7 pixels wide and solid, 'i' 3 pixels wide.
vgui::RgbaImage small_atlas() {
    vgui::RgbaImage image(bf::grid_columns * cell_wide, bf::metrics_rows + bf::grid_rows * cell_tall);
    image.at('A', 0)[0] = 7;
    image.at('i', 0)[0] = 3;
    int ax = cell_wide * ('A' % bf::grid_columns), ay = bf::metrics_rows + cell_tall * ('A' / bf::grid_columns);
    for (int y = 0; y < cell_tall; ++y)
        for (int x = 0; x < 7; ++x) {
            uint8_t *p = image.at(ax + x, ay + y);
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    return image;
}

vgui::Font font_from(const std::vector<uint8_t> &data) {
    return vgui::Font("Arial", data.data(), static_cast<int>(data.size()), 14, 0, 0.0f, 0, false, false, false,
                      false);
}

TEST(BitmapFont, GlyphWidthsComeFromTheMetricsRow) {
    for (auto encoding : {vgui::TgaEncoding::uncompressed, vgui::TgaEncoding::run_length}) {
        vgui::Font font = font_from(vgui::encode_tga(small_atlas(), encoding));
        ASSERT_TRUE(font.isBitmapFont());
        int wide, tall;
        font.getTextSize("AiA", wide, tall);
        EXPECT_EQ(wide, 17);
        EXPECT_EQ(tall, cell_tall);
        EXPECT_EQ(font.getGlyph('Z').advance, 0);
        const vgui::Glyph &a = font.getGlyph('A');
        ASSERT_EQ(a.image.width, cell_wide);
        EXPECT_EQ(a.image.at(6, 4)[3], 255); // the glyph's cell pixels
        EXPECT_EQ(a.image.at(7, 0)[3], 0);
    }
}

TEST(BitmapFont, DataNotInTheLayoutFallsBackToTheSystemFont) {
    vgui::RgbaImage too_wide_advance = small_atlas();
    too_wide_advance.at('A', 0)[0] = cell_wide + 1;
    vgui::RgbaImage odd_width(250, 81);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {1, 2, 3},
        vgui::encode_tga(too_wide_advance, vgui::TgaEncoding::uncompressed),
        vgui::encode_tga(odd_width, vgui::TgaEncoding::uncompressed),
    };
    for (const auto &data : bad) {
        vgui::Font font = font_from(data);
        EXPECT_FALSE(font.isBitmapFont());
        EXPECT_EQ(font.getTall(), 14);
    }
}

TEST(SystemFont, ArialIsDrawnAtTheRequestedHeightWithCyrillic) {
    vgui::Font font("Arial", 14, 0, 0.0f, 0, false, false, false, false);
    EXPECT_FALSE(font.isBitmapFont());
    EXPECT_EQ(font.getTall(), 14);
    EXPECT_GT(font.getGlyph('W').advance, font.getGlyph('i').advance);
    EXPECT_GT(font.getGlyph(0xC6).advance, 0); // Zhe in Windows-1251
    EXPECT_GT(font.getGlyph(0xC6).image.width, 0);
    EXPECT_EQ(font.getGlyph(0x01).advance, 0); // control characters have no glyph
    int wide, tall;
    font.getTextSize(nullptr, wide, tall);
    EXPECT_EQ(wide, 0);
}

} // namespace
