// The software renderer: the toolkit's alpha convention at the pixel level,
// clipping, textures, and PNG output.
#include "vgui/app.h"
#include "vgui/bitmap.h"
#include "vgui/png_writer.h"
#include "vgui/software_renderer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstring>
#include <filesystem>

namespace {

using vgui::Color;
using vgui::SoftwareRenderer;

std::array<int, 3> rgb(const SoftwareRenderer &r, int x, int y) {
    const uint8_t *p = r.frame().at(x, y);
    return {p[0], p[1], p[2]};
}

struct AlphaCase {
    int alpha;
    std::array<int, 3> expected; // red over blue
};

class AlphaConvention : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(AlphaConvention, AlphaCountsTransparency) {
    SoftwareRenderer r(4, 4);
    r.clear(Color(0, 0, 200, 0));
    r.fillRect({0, 0, 4, 4}, Color(255, 0, 0, GetParam().alpha));
    EXPECT_EQ(rgb(r, 1, 1), GetParam().expected);
    EXPECT_EQ(r.frame().at(1, 1)[3], 255); // the frame stays opaque
}

INSTANTIATE_TEST_SUITE_P(Pixels, AlphaConvention,
                         ::testing::Values(AlphaCase{0, {255, 0, 0}},    // opaque replaces
                                           AlphaCase{255, {0, 0, 200}},  // invisible leaves it
                                           AlphaCase{128, {127, 0, 100}} // half mixes
                                           ));

TEST(SoftwareRenderer, DrawsTranslatedAndOnlyInsideTheClip) {
    SoftwareRenderer r(10, 10);
    r.clear(Color(0, 0, 0, 0));
    r.beginPanel(nullptr, 2, 2, {2, 2, 5, 5});
    r.fillRect({0, 0, 100, 100}, Color(255, 255, 255, 0));
    EXPECT_EQ(rgb(r, 2, 2), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgb(r, 4, 4), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgb(r, 5, 5), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(r, 1, 1), (std::array<int, 3>{0, 0, 0}));
}

TEST(SoftwareRenderer, OutlineBlendsEachEdgePixelOnce) {
    SoftwareRenderer r(6, 6);
    r.clear(Color(0, 0, 0, 0));
    r.outlineRect({1, 1, 5, 5}, Color(200, 200, 200, 128));
    EXPECT_EQ(rgb(r, 1, 1), rgb(r, 3, 1)); // corner equals edge: not blended twice
    EXPECT_EQ(rgb(r, 4, 4), rgb(r, 4, 2));
    EXPECT_EQ(rgb(r, 2, 2), (std::array<int, 3>{0, 0, 0}));
}

TEST(SoftwareRenderer, TextureIsStretchedAndModulatedByTheDrawColour) {
    vgui::RgbaImage texture(2, 1);
    std::memcpy(texture.at(0, 0), "\xff\x00\x00\xff", 4); // opaque red
    std::memcpy(texture.at(1, 0), "\x00\xff\x00\x00", 4); // transparent green
    SoftwareRenderer r(4, 2);
    r.clear(Color(0, 0, 0, 0));
    r.drawTexturedRect({0, 0, 4, 2}, 1, &texture, Color(255, 255, 255, 0));
    EXPECT_EQ(rgb(r, 1, 1), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(r, 2, 0), (std::array<int, 3>{0, 0, 0}));
    r.clear(Color(0, 0, 0, 0));
    r.drawTexturedRect({0, 0, 4, 2}, 1, &texture, Color(255, 255, 255, 255)); // invisible colour
    EXPECT_EQ(rgb(r, 0, 0), (std::array<int, 3>{0, 0, 0}));
    r.drawTexturedRect({0, 0, 4, 2}, 1, nullptr, Color(255, 255, 255, 0)); // unknown texture
    EXPECT_EQ(rgb(r, 0, 0), (std::array<int, 3>{0, 0, 0}));
}

TEST(PngWriter, WritesAFileLibpngReadsBack) {
    SoftwareRenderer r(3, 2);
    r.clear(Color(10, 20, 30, 0));
    auto path = std::filesystem::temp_directory_path() / "vgui_png_writer_test.png";
    std::string error;
    ASSERT_TRUE(vgui::write_png(r.frame(), path.string(), &error)) << error;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[2], 30);
    std::filesystem::remove(path);
    EXPECT_FALSE(vgui::write_png(r.frame(), "/nonexistent-dir/x.png", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
