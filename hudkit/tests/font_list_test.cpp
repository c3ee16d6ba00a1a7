// The font list: width classes and file names, missing and undecodable
// files, bad indexes, and level loads that must not grow memory.
#include "resources/font_list.h"

#include "interface/startup.h"

#include "fake_host.h"
#include "os/tests/heap_in_use.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using os_test::heap_in_use;

// Runs font lists against a fake host whose files and screen width each test chooses, then checks
// the paths asked for, the console text and the Font pointers returned. SetUp connects the host
// table before the first init, so a FontList built directly in a test asks for the 640 files
// unless level_load changes the width. Some tests fill their own list, while the memory test goes
// through init and the library's own getFont. Most results are compared by pointer, because
// falling back to the default font and reusing a loaded one are both questions of identity.
class FontListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.connect());
        level_load(640); // the screen width lists made here will read
    }
    // Runs init for a screen of `width` and forgets what it printed.
    void level_load(int width) {
        // The width has to be in place before init, which picks the file names from it.
        host.width = width;
        hudkit::init();
        host.console.clear();
        host.requested.clear();
    }

    FakeHost host;
};

struct WidthCase {
    int width;
    int width_class;
};

TEST_F(FontListTest, WidthClassPicksTheFiles) {
    // The widths sit on both sides of the class limits: 799 still gives 640 and 800 gives 800,
    // while 1100 falls back to 1024. A width of 0 takes the smallest class.
    for (WidthCase c : {WidthCase{0, 640}, WidthCase{799, 640}, WidthCase{800, 800}, WidthCase{1023, 800},
                        WidthCase{1024, 1024}, WidthCase{1100, 1024}, WidthCase{1152, 1152},
                        WidthCase{1280, 1280}, WidthCase{1599, 1280}, WidthCase{1600, 1600},
                        WidthCase{2560, 1600}}) {
        EXPECT_EQ(hudkit::font_width_class(c.width), c.width_class) << c.width;
        host.width = c.width;
        host.requested.clear();
        hudkit::init();
        std::string prefix = "gfx\\vgui\\fonts\\" + std::to_string(c.width_class) + "_";
        EXPECT_EQ(host.requested, (std::vector<std::string>{prefix + "NormalFont.tga", prefix + "TitleFont.tga",
                                                            prefix + "Digits.tga", prefix + "ExtraFont.tga",
                                                            prefix + "ExtraTitleFont.tga"}))
            << c.width;
    }
}

TEST_F(FontListTest, WithoutFontFilesEveryIndexIsTheSystemFont) {
    hudkit::FontList list;
    list.RebuildFonts();
    ASSERT_EQ(list.count(), hudkit::font_count);
    for (int i = 0; i < hudkit::font_count; ++i)
        EXPECT_EQ(list.getFont(i), list.default_font()) << i;
    EXPECT_FALSE(list.default_font()->isBitmapFont());
    EXPECT_EQ(list.default_font()->getTall(), 14);
    EXPECT_EQ(host.console, "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_NormalFont.tga\"...Failed\n"
                            "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_TitleFont.tga\"...Failed\n"
                            "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_Digits.tga\"...Failed\n"
                            "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_ExtraFont.tga\"...Failed\n"
                            "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_ExtraTitleFont.tga\"...Failed\n");
}

TEST_F(FontListTest, BadIndexIsReportedAndGivesTheDefaultFont) {
    hudkit::FontList list;
    list.RebuildFonts();
    // RebuildFonts has just printed a failure for each missing file; only the index messages
    // should remain.
    host.console.clear();
    EXPECT_EQ(list.getFont(6), list.default_font());
    EXPECT_EQ(list.getFont(-1), list.default_font());
    EXPECT_EQ(host.console, "HUDKIT: getFont - bad font index (6)\nHUDKIT: getFont - bad font index (-1)\n");
}

// A file that is found but can't be decoded prints "Bad Font" instead of "Failed", and an empty
// file counts as found. Both still give the default font.
TEST_F(FontListTest, UndecodableFontDataIsAFailedLoad) {
    host.files["gfx/vgui/fonts/640_Digits.tga"] = "GIF89a, not a font";
    host.files["gfx/vgui/fonts/640_ExtraFont.tga"] = "";
    hudkit::FontList list;
    EXPECT_EQ(list.LoadFont("Digits"), list.default_font());
    EXPECT_EQ(list.LoadFont("ExtraFont"), list.default_font());
    EXPECT_EQ(host.console, "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_Digits.tga\"...Bad Font\n"
                            "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_ExtraFont.tga\"...Bad Font\n");
    EXPECT_EQ(host.blocks_out, 0); // no font holds them
}

TEST_F(FontListTest, SampleFontsLoadAndAnUnchangedFileGivesTheSameFont) {
    // This runs before the folder is set, so init finds no files and the five blocks counted below
    // belong to `list` alone.
    level_load(1024);
    host.folder = std::filesystem::path(NW_SOURCE_DIR) / "sample";
    hudkit::FontList list;
    list.RebuildFonts();
    for (int i = 1; i < hudkit::font_count; ++i) {
        ASSERT_TRUE(list.getFont(i)->isBitmapFont()) << i;
    }
    EXPECT_EQ(list.getFont(3)->getTall(), 45); // Digits: 28 design pixels at 1024
    std::vector<vgui::Font *> before{list.getFont(1), list.getFont(2), list.getFont(3)};
    list.RebuildFonts();
    EXPECT_EQ((std::vector<vgui::Font *>{list.getFont(1), list.getFont(2), list.getFont(3)}), before);
    EXPECT_EQ(host.blocks_out, 5); // one kept block per file, the reload's released
    std::ifstream other(host.folder / "gfx/vgui/fonts/640_Digits.tga", std::ios::binary);
    // The fake host looks in `files` before the folder, so the 640 digits now answer for the 1024
    // name and the sample on disk stays untouched.
    host.files["gfx/vgui/fonts/1024_Digits.tga"].assign(std::istreambuf_iterator<char>(other), {});
    list.RebuildFonts(); // the file changed: a new font, the old one stays alive
    EXPECT_NE(list.getFont(3), before[2]);
    EXPECT_EQ(before[2]->getTall(), 45);
}

TEST_F(FontListTest, TwentyLevelLoadsUseNoMoreMemoryThanOne) {
    {
        // The meter sees a megabyte come and go.
        const size_t before = heap_in_use();
        // Without this check, a meter stuck at one value would let the final comparison pass. The
        // vector is gone before the baseline is taken.
        std::vector<char> megabyte(size_t{1} << 20, 1);
        ASSERT_GE(heap_in_use() - before, megabyte.size());
    }
    host.folder = std::filesystem::path(NW_SOURCE_DIR) / "sample";
    level_load(1600);
    // Shows that real fonts were loaded; repeated failed loads would keep no memory and prove
    // nothing.
    ASSERT_TRUE(hudkit::getFont(3)->isBitmapFont());
    const size_t after_one = heap_in_use();
    for (int i = 0; i < 20; ++i)
        level_load(1600);
    // The allowance is 16384 bytes for all twenty loads, about 819 each, so even one extra kept
    // set would exceed it.
    const size_t after_twenty_one = heap_in_use();
    // One load of the 1600 set keeps over a megabyte of files and glyphs;
    // the same files loaded again must keep nothing more.
    EXPECT_LT(after_twenty_one - after_one, size_t{16} << 10)
        << "twenty more loads kept " << after_twenty_one - after_one << " bytes";
}

} // namespace
