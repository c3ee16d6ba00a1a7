// The drawn pictures, and the copies of them kept in the sample game folder.
#include "ui_images.h"

#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// Opaque somewhere, transparent somewhere: a picture, not a filled square
// or nothing.
void expect_a_shape(const vgui::RgbaImage &image, const char *name) {
    int opaque = 0, clear = 0;
    // Alpha is every fourth byte, from index 3. Partly transparent pixels, such as softened edges,
    // count for neither side.
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        opaque += image.pixels[i] == 255;
        clear += image.pixels[i] == 0;
    }
    EXPECT_GT(opaque, 0) << name;
    EXPECT_GT(clear, 0) << name;
}

TEST(UiImages, EveryNameTheLibraryLoadsIsDrawnAtItsSize) {
    std::set<std::string> names;
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        names.insert(image.name);
        // Some draw functions ignore the size they are given, so this catches a table entry that
        // disagrees with the size they draw.
        vgui::RgbaImage picture = image.draw(image.wide, image.tall);
        EXPECT_EQ(picture.width, image.wide) << image.name;
        EXPECT_EQ(picture.height, image.tall) << image.name;
        expect_a_shape(picture, image.name);
    }
    // Compares whole sets, so a picture added, removed or renamed in the table needs the same
    // change here.
    EXPECT_EQ(names, (std::set<std::string>{"bttn_close", "checkbox", "mb_exclamation", "mb_question",
                                            "mb_information", "db_img1", "db_img2", "db_img3", "db_img4",
                                            "db_img5"}));
}

// Reads the files kept in the source tree. Size and the presence of opaque and clear pixels are
// checked, not equality with a fresh drawing.
TEST(SampleImages, TheSampleHoldsEveryPictureAsADecodableTga) {
    const std::filesystem::path sample = std::filesystem::path(NW_SOURCE_DIR) / "sample";
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        std::ifstream in(sample / imagebake::ui_image_file_name(image), std::ios::binary);
        ASSERT_TRUE(in) << imagebake::ui_image_file_name(image);
        std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
        std::optional<vgui::RgbaImage> decoded = vgui::decode_tga(data);
        // An assertion rather than an expectation, because the lines below dereference the result.
        ASSERT_TRUE(decoded) << image.name;
        EXPECT_EQ(decoded->width, image.wide) << image.name;
        EXPECT_EQ(decoded->height, image.tall) << image.name;
        expect_a_shape(*decoded, image.name);
    }
}

} // namespace
