// Reloading the UI's data while a level runs: packages read whole and
// half-written ones refused, themes read again, changed pictures under the
// handles panels already hold.
#include "interface/host_calls.h"
#include "resources/bitmap_cache.h"
#include "resources/image_loader.h"
#include "resources/package_set.h"
#include "resources/string_package.h"
#include "resources/theme_list.h"

#include "fake_host.h"
#include "game_files.h"
#include "package_bytes.h"

#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

class PackageReload : public ::testing::Test {
protected:
    void SetUp() override {
        table = host.make_table();
        files.add_slots(table);
        hudkit::set_host_table(table);
    }
    std::string take_console() { return std::exchange(host.console, {}); }
    // The text `key` gives, or the key itself.
    std::string text(const char *key) {
        set.GetString("GameUI", key, out, nullptr);
        return out;
    }

    FakeHost host;
    GameFiles files;
    hudkit_host_table table{};
    hudkit::PackageSet set;
    char out[256];
};

std::vector<RawEntry> version(const std::string &tag, int entries) {
    std::vector<RawEntry> raw;
    for (int i = 0; i < entries; ++i)
        raw.push_back({"Key" + std::to_string(i), tag + " text " + std::to_string(i)});
    return raw;
}

// A package caught half-written by a reload: the loaded texts stay, every
// one of them, and the console says why; the whole file, once there, is
// taken.
TEST_F(PackageReload, AHalfWrittenPackageIsRefusedAndTheLoadedTextsStay) {
    const std::string old_bytes = package_bytes(version("old", 3));
    const std::string new_bytes = package_bytes(version("new", 3));
    const size_t directory_end = 12 + 3 * (2 + 4 + 6);
    struct Case {
        const char *name;
        std::string bytes;
        const char *reason;
    } cases[] = {
        {"empty", "", "its directory stops short"},
        {"inside_the_header", new_bytes.substr(0, 10), "its directory stops short"},
        {"inside_the_directory", new_bytes.substr(0, directory_end - 5), "its directory stops short"},
        {"inside_the_texts", new_bytes.substr(0, directory_end + 12), "a text lies past its end"},
        {"all_but_a_byte", new_bytes.substr(0, new_bytes.size() - 1), "a text lies past its end"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set = hudkit::PackageSet{};
        files.write("system/GameUI.dat", old_bytes);
        set.LoadPackage("GameUI");
        files.write("system/GameUI.dat", c.bytes);
        take_console();
        set.ReloadPackages();
        EXPECT_EQ(take_console(), std::string("HUDKIT: Reloading package \"GameUI\"... Refused\n"
                                              "HUDKIT: package \"GameUI\" looks half-written (") +
                                      c.reason + "); it keeps the texts it had\n");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(text(("key" + std::to_string(i)).c_str()), "old text " + std::to_string(i));
        EXPECT_EQ(take_console(), "") << "no bad extents, no missing key";

        files.write("system/GameUI.dat", new_bytes);
        set.ReloadPackages();
        EXPECT_EQ(take_console(), "HUDKIT: Reloading package \"GameUI\"... (3)\n");
        EXPECT_EQ(text("Key2"), "new text 2");
    }
}

// What a reload prints: nothing for an unchanged file, the load line for a
// package that failed before, and the old texts kept when the file is gone.
TEST_F(PackageReload, UnchangedMissingAndNewPackages) {
    files.write("system/GameUI.dat", package_bytes(version("old", 2)));
    files.level = "maps/level.bsp";
    set.BuildPackageSet();
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"GameUI\"... (2)\n"
                              "HUDKIT: Loading package \"level\"... Failed\n");
    files.write("system/level.dat", package_bytes({{"Key0", "level text"}}));
    set.ReloadPackages();
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"level\"... (1)\n") << "GameUI is unchanged: no line";
    std::filesystem::remove(files.root / "system" / "GameUI.dat");
    set.ReloadPackages();
    EXPECT_EQ(take_console(), "HUDKIT: Reloading package \"GameUI\"... Failed\n"
                              "HUDKIT: package \"GameUI\" keeps the texts it had\n");
    EXPECT_EQ(text("Key1"), "old text 1");
    EXPECT_TRUE(set.GetString("level", "KEY0", out, nullptr));
    EXPECT_STREQ(out, "level text");
}

// A package file past the bound is never read into memory: it loads as a
// missing one would, and a reload keeps the texts the set has.
TEST_F(PackageReload, AFilePastTheSizeBoundIsNotRead) {
    const std::filesystem::path path = files.root / "system" / "GameUI.dat";
    files.write("system/GameUI.dat", package_bytes(version("old", 2)));
    std::filesystem::resize_file(path, hudkit::package_file_most + 1); // sparse: nothing is written
    set.LoadPackage("GameUI");
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"GameUI\"... Failed\n"
                              "HUDKIT: package \"GameUI\" is past the 67108864 bytes a package file may hold\n");
    EXPECT_EQ(set.find("GameUI"), nullptr);

    files.write("system/GameUI.dat", package_bytes(version("old", 2)));
    set.LoadPackage("GameUI");
    std::filesystem::resize_file(path, hudkit::package_file_most + 1);
    take_console();
    set.ReloadPackages();
    EXPECT_EQ(take_console(), "HUDKIT: Reloading package \"GameUI\"... Failed\n"
                              "HUDKIT: package \"GameUI\" is past the 67108864 bytes a package file may hold\n"
                              "HUDKIT: package \"GameUI\" keeps the texts it had\n");
    EXPECT_EQ(text("Key1"), "old text 1");
}

// A package rewritten in place, a few bytes a write, while the reader
// reloads it over and over: whatever moment each read catches, the set holds
// the old package or the new one whole, never a mixture and never a text
// that is not there. The old file's size is no size the new one passes
// through, so a read that straddles the rewrite sees the size change.
TEST_F(PackageReload, APackageRewrittenWhileItIsReadIsNeverTakenHalfWritten) {
    constexpr int entries = 400;
    constexpr size_t chunk = 7;
    const std::string old_bytes = package_bytes(version("old", entries / 2));
    const std::string new_bytes = package_bytes(version("new", entries));
    ASSERT_NE(old_bytes.size() % chunk, 0u);
    ASSERT_LT(old_bytes.size(), new_bytes.size());
    files.write("system/GameUI.dat", old_bytes);
    set.LoadPackage("GameUI");
    const std::filesystem::path path = files.root / "system" / "GameUI.dat";

    std::atomic<bool> written{false};
    std::thread writer([&] {
        std::FILE *file = std::fopen(path.string().c_str(), "wb");
        for (size_t at = 0; file && at < new_bytes.size(); at += chunk) {
            std::fwrite(new_bytes.data() + at, 1, std::min(chunk, new_bytes.size() - at), file);
            std::fflush(file); // each piece reaches the file: readers see it grow
        }
        if (file)
            std::fclose(file);
        written = true;
    });
    // The texts the set gives now all come from one version of the file;
    // otherwise the first that does not.
    auto mixed = [&]() -> std::string {
        const std::string first = text("Key0");
        if (first != "old text 0" && first != "new text 0")
            return first;
        const std::string tag = first.substr(0, 3);
        const int count = tag == "old" ? entries / 2 : entries;
        for (int i = 0; i < count; i += 37) {
            const std::string expected = tag + " text " + std::to_string(i);
            if (text(("Key" + std::to_string(i)).c_str()) != expected)
                return text(("Key" + std::to_string(i)).c_str()) + " where " + expected + " belongs";
        }
        return {};
    };
    std::string fault;
    for (bool last = false; !last && fault.empty();) {
        last = written; // one more reload once the file is whole
        set.ReloadPackages();
        fault = mixed();
    }
    writer.join(); // before any assertion can leave the test
    ASSERT_EQ(fault, "");
    EXPECT_EQ(text("Key399"), "new text 399");
    size_t refused = 0; // how many reads the rewrite caught: for the record, as it varies
    for (size_t at = 0; (at = host.console.find("Refused", at)) != std::string::npos; ++at)
        ++refused;
    RecordProperty("refused_reloads", std::to_string(refused));
    EXPECT_EQ(host.console.find("bad extents"), std::string::npos);
}

// ---- themes

class ThemeReload : public ::testing::Test {
protected:
    void SetUp() override {
        table = host.make_table();
        files.add_slots(table);
        hudkit::set_host_table(table);
    }

    FakeHost host;
    GameFiles files;
    hudkit_host_table table{};
    hudkit::ThemeList list;
};

// The current theme keeps its place in the list across a reload; a file
// that is gone keeps the list; a shorter list falls back to "_default".
TEST_F(ThemeReload, TheCurrentThemeKeepsItsIndexAndAMissingFileKeepsTheList) {
    files.write("gfx/vgui/themes.txt", "one { BorderColor \"1 1 1 255\" \"2 2 2 255\" }\n"
                                       "two { BorderColor \"3 3 3 255\" \"4 4 4 255\" }\n");
    list.LoadThemes();
    ASSERT_TRUE(list.SetCurrentTheme(2));
    files.write("gfx/vgui/themes.txt", "one { BorderColor \"1 1 1 255\" \"2 2 2 255\" }\n"
                                       "two { BorderColor \"9 8 7 255\" \"4 4 4 255\" }\n");
    host.console.clear();
    list.ReloadThemes();
    EXPECT_EQ(host.console, "HUDKIT: 2 themes loaded\n");
    ASSERT_EQ(list.themes().size(), 3u);
    EXPECT_STREQ(list.current().name, "two");
    EXPECT_EQ(list.current().border[0].r, 9);
    EXPECT_EQ(list.current().border[0].b, 7);

    std::filesystem::remove(files.root / "gfx" / "vgui" / "themes.txt");
    host.console.clear();
    list.ReloadThemes();
    EXPECT_EQ(host.console, "HUDKIT: failed to load \"gfx/vgui/themes.txt\"; the themes stay as they were\n");
    EXPECT_STREQ(list.current().name, "two");

    files.write("gfx/vgui/themes.txt", "only { }\n");
    list.ReloadThemes();
    ASSERT_EQ(list.themes().size(), 2u);
    EXPECT_STREQ(list.current().name, "_default");
    EXPECT_STREQ(list.themes()[1].name, "only");
}

// ---- images

std::string tga_of(int side, uint8_t value) {
    vgui::RgbaImage image(side, side);
    std::fill(image.pixels.begin(), image.pixels.end(), value);
    std::vector<uint8_t> bytes = vgui::encode_tga(image, vgui::TgaEncoding::uncompressed);
    return std::string(bytes.begin(), bytes.end());
}

class ImageReload : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.connect()); }

    FakeHost host;
    hudkit::BitmapCache cache;
    hudkit::ImageLoader loader{cache};
};

// A changed picture replaces the bitmap under the handle panels hold (and in
// its holder); unchanged, gone or undecodable files keep the picture shown.
TEST_F(ImageReload, AChangedPictureComesUnderTheSameHandleAndABadOneKeepsTheOld) {
    host.files["gfx/vgui/checkbox.tga"] = tga_of(4, 10);
    host.files["gfx/vgui/bttn_close.tga"] = tga_of(4, 20);
    hudkit::ImageHandle *checkbox = loader.LoadImage("checkbox");
    hudkit::ImageHandle *close = loader.LoadImage("bttn_close");
    ASSERT_NE(checkbox, nullptr);
    ASSERT_NE(close, nullptr);
    vgui::BitmapTGA *first = checkbox->bitmap();
    vgui::BitmapTGA *close_bitmap = close->bitmap();

    host.files["gfx/vgui/checkbox.tga"] = tga_of(6, 30);
    host.console.clear();
    loader.ReloadImages();
    EXPECT_EQ(host.console, "HUDKIT: Reloading \"gfx/vgui/checkbox.tga\"...OK\n") << "the unchanged one says nothing";
    ASSERT_NE(checkbox->bitmap(), first);
    int wide = 0, tall = 0;
    checkbox->bitmap()->getSize(wide, tall);
    EXPECT_EQ(wide, 6);
    EXPECT_EQ(close->bitmap(), close_bitmap);
    EXPECT_EQ(loader.LoadImage("checkbox"), checkbox) << "still one handle per file";
    EXPECT_EQ(loader.holderCount(), 2);
    EXPECT_EQ(host.blocks_out, 0);

    struct Case {
        const char *name;
        const char *bytes; // null: the file is gone
        const char *console;
    } cases[] = {
        {"undecodable", "not an image",
         "HUDKIT: Reloading \"gfx/vgui/checkbox.tga\"...Failed\n"
         "HUDKIT: \"gfx/vgui/checkbox.tga\" keeps the picture it had\n"},
        {"gone", nullptr,
         "HUDKIT: Reloading \"gfx/vgui/checkbox.tga\"...Failed\n"
         "HUDKIT: \"gfx/vgui/checkbox.tga\" keeps the picture it had\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vgui::BitmapTGA *shown = checkbox->bitmap();
        if (c.bytes)
            host.files["gfx/vgui/checkbox.tga"] = c.bytes;
        else
            host.files.erase("gfx/vgui/checkbox.tga");
        host.console.clear();
        loader.ReloadImages();
        EXPECT_EQ(host.console, c.console);
        EXPECT_EQ(checkbox->bitmap(), shown);
    }
    EXPECT_EQ(host.blocks_out, 0);
}

} // namespace
