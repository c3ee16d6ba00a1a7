// Fonts: bitmap fonts read from the documented TGA layout, and the system
// font drawn with FreeType.
#include "vgui/bitmap_font_format.h"
#include "vgui/font.h"
#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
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
        ASSERT_EQ(a.width, 7); // the blank rest of the cell is not kept
        ASSERT_EQ(a.height, cell_tall);
        EXPECT_EQ(a.coverageAt(6, 4), 255);
        EXPECT_EQ(font.getGlyph('i').width, 0); // 'i' has an advance but no ink here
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
    EXPECT_GT(font.getGlyph(0xC6).width, 0);
    EXPECT_EQ(font.getGlyph(0x01).advance, 0); // control characters have no glyph
    int wide, tall;
    font.getTextSize(nullptr, wide, tall);
    EXPECT_EQ(wide, 0);
}

// A mark on the descender line (the underscore) survives at every small
// size: rounding once put it a row below the cell, where it was cut away.
TEST(SystemFont, TheUnderscoreIsInkedAtSmallSizes) {
    for (int tall : {10, 12, 13, 14, 16, 18}) {
        vgui::Font font("Arial", tall, 0, 0.0f, 0, false, false, false, false);
        const vgui::Glyph &glyph = font.getGlyph('_');
        int ink = 0;
        for (uint8_t c : glyph.coverage)
            ink += c;
        EXPECT_GT(ink, 0) << "tall " << tall;
    }
}

// The sample's widest font set, decoded: glyphs are kept as one byte of
// coverage a pixel, so the five fonts together take no more than their cells'
// pixel count (as RGBA they took four times that, about 11 MB).
TEST(BitmapFont, DecodedGlyphsTakeOneByteAPixelAtMost) {
    size_t cell_pixels = 0, glyph_bytes = 0;
    for (const char *name : {"NormalFont", "TitleFont", "Digits", "ExtraFont", "ExtraTitleFont"}) {
        std::string path = std::string(NW_SOURCE_DIR) + "/sample/gfx/vgui/fonts/1600_" + name + ".tga";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
        std::optional<vgui::RgbaImage> atlas = vgui::decode_tga(data);
        ASSERT_TRUE(atlas);
        cell_pixels += static_cast<size_t>(atlas->width) * (atlas->height - bf::metrics_rows);
        vgui::Font font = font_from(data);
        ASSERT_TRUE(font.isBitmapFont()) << path;
        for (int c = 0; c < 256; ++c) {
            const vgui::Glyph &glyph = font.getGlyph(static_cast<unsigned char>(c));
            EXPECT_EQ(glyph.coverage.size(), static_cast<size_t>(glyph.width) * glyph.height);
            glyph_bytes += glyph.coverage.capacity();
        }
    }
    EXPECT_GT(glyph_bytes, 0u);
    EXPECT_LE(glyph_bytes, cell_pixels);
}

} // namespace
