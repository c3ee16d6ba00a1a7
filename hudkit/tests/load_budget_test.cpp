// One level's budget of decoded UI data: small files that decode to huge
// images, fonts or package directories are loaded up to the budget, and past
// it each is a file that does not load, with a message saying why. The next
// level starts afresh.
#include "interface/host_calls.h"
#include "interface/startup.h"
#include "resources/bitmap_cache.h"
#include "resources/font_list.h"
#include "resources/load_budget.h"
#include "resources/package_set.h"

#include "fake_host.h"
#include "game_files.h"
#include "package_bytes.h"

#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A run-length image of one colour: a few hundred kilobytes on disk for the
// largest image the toolkit decodes, 64 MiB once decoded.
std::string flat_tga(int width, int height) {
    vgui::RgbaImage image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), uint8_t{90});
    std::vector<uint8_t> bytes = vgui::encode_tga(image, vgui::TgaEncoding::run_length);
    return std::string(bytes.begin(), bytes.end());
}

constexpr int largest_side = 4096; // vgui::tga_max_pixels, square
constexpr uint64_t largest_pixels = uint64_t{largest_side} * largest_side;
static_assert(hudkit::level_pixel_budget == 2 * largest_pixels, "the cases below fill the budget with two images");

class LoadBudget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.connect());
        // The font files' names follow the screen width of the last level
        // load, which an earlier test in the same process may have left at
        // another width: this level is 640 wide.
        host.width = 640;
        hudkit::init();
        hudkit::reset_load_budget();
        const std::string huge = flat_tga(largest_side, largest_side);
        for (const char *name : {"a", "b", "c"})
            host.files[std::string("gfx/vgui/") + name + ".tga"] = huge;
        host.files["gfx/vgui/small.tga"] = flat_tga(4, 4);
        host.console.clear();
    }
    void TearDown() override { hudkit::reset_load_budget(); }

    std::string over_message(const std::string &path, uint64_t pixels) {
        return "HUDKIT: \"" + path + "\" (" + std::to_string(pixels) + " pixels) is past the " +
               std::to_string(hudkit::level_pixel_budget) + " pixels one level's UI may load\n";
    }

    FakeHost host;
    hudkit::BitmapCache cache;
};

struct ImageCase {
    const char *path;
    bool loads;
};

TEST_F(LoadBudget, ImagesPastTheLevelsPixelsDoNotLoadUntilTheNextLevel) {
    const ImageCase cases[] = {
        {"gfx/vgui/a.tga", true},
        {"gfx/vgui/b.tga", true},
        {"gfx/vgui/a.tga", true}, // cached: costs nothing more
        {"gfx/vgui/c.tga", false},
        {"gfx/vgui/small.tga", false},
    };
    for (const ImageCase &c : cases) {
        SCOPED_TRACE(c.path);
        host.console.clear();
        vgui::BitmapTGA *bitmap = cache.LoadTGA(c.path, 1);
        EXPECT_EQ(bitmap != nullptr, c.loads);
        if (!c.loads) {
            const uint64_t pixels = std::string(c.path).find("small") != std::string::npos ? 16 : largest_pixels;
            EXPECT_EQ(host.console, "HUDKIT: Loading \"" + std::string(c.path) + "\"...Failed\n" +
                                        over_message(c.path, pixels));
        }
    }
    EXPECT_EQ(host.blocks_out, 0); // refused files are released too
    hudkit::reset_load_budget();   // the next level
    host.console.clear();
    EXPECT_NE(cache.LoadTGA("gfx/vgui/c.tga", 1), nullptr);
    EXPECT_EQ(host.console, "HUDKIT: Loading \"gfx/vgui/c.tga\"...OK\n");
}

TEST_F(LoadBudget, AFontPastTheLevelsPixelsIsTheDefaultFont) {
    std::ifstream sample(std::filesystem::path(NW_SOURCE_DIR) / "sample/gfx/vgui/fonts/640_Digits.tga",
                         std::ios::binary);
    host.files["gfx/vgui/fonts/640_Digits.tga"].assign(std::istreambuf_iterator<char>(sample), {});
    const std::string &font = host.files["gfx/vgui/fonts/640_Digits.tga"];
    const uint64_t pixels = hudkit::tga_declared_pixels(font.data(), static_cast<int>(font.size()));
    ASSERT_GT(pixels, 0u);
    hudkit::FontList list;
    ASSERT_NE(cache.LoadTGA("gfx/vgui/a.tga", 1), nullptr);
    ASSERT_NE(cache.LoadTGA("gfx/vgui/b.tga", 1), nullptr);
    host.console.clear();
    EXPECT_EQ(list.LoadFont("Digits"), list.default_font());
    EXPECT_EQ(host.console, "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_Digits.tga\"...Failed\n" +
                                over_message("gfx\\vgui\\fonts\\640_Digits.tga", pixels));
    EXPECT_EQ(host.blocks_out, 0);
    hudkit::reset_load_budget();
    host.console.clear();
    vgui::Font *loaded = list.LoadFont("Digits");
    EXPECT_NE(loaded, list.default_font());
    EXPECT_EQ(host.console, "HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_Digits.tga\"...OK\n");
}

// Keys of few bytes: each entry is 9 bytes on disk and a full record kept.
std::string many_entries(size_t count) {
    std::vector<RawEntry> raw;
    raw.reserve(count);
    for (size_t i = 0; i < count; ++i)
        raw.push_back({"k" + std::to_string(i), ""});
    return package_bytes(raw);
}

class PackageBudget : public ::testing::Test {
protected:
    void SetUp() override {
        table = host.make_table();
        files.add_slots(table);
        hudkit::set_host_table(table);
        hudkit::reset_load_budget();
    }
    void TearDown() override { hudkit::reset_load_budget(); }

    FakeHost host;
    GameFiles files;
    hudkit_host_table table{};
};

struct PackageCase {
    const char *name;
    size_t entries;
    bool loads;
};

TEST_F(PackageBudget, PackagesPastTheLevelsEntriesDoNotLoad) {
    const size_t budget = hudkit::level_package_entry_budget;
    const PackageCase cases[] = {
        {"whole", budget + 1, false},   // alone too large: nothing of it is kept
        {"GameUI", budget / 2, true},
        {"level", budget / 2, true},    // exactly the budget
        {"extra", 1, false},            // one past it
    };
    hudkit::PackageSet set;
    for (const PackageCase &c : cases) {
        SCOPED_TRACE(c.name);
        files.write(std::string("system/") + c.name + ".dat", many_entries(c.entries));
        host.console.clear();
        set.LoadPackage(c.name);
        EXPECT_EQ(set.find(c.name) != nullptr, c.loads);
        const std::string line = std::string("HUDKIT: Loading package \"") + c.name + "\"... ";
        if (c.loads)
            EXPECT_EQ(host.console, line + "(" + std::to_string(c.entries) + ")\n");
        else
            EXPECT_EQ(host.console, line + "Failed\nHUDKIT: package \"" + c.name + "\" is past the " +
                                        std::to_string(budget) + " entries one level's UI may load\n");
    }
    char out[64];
    EXPECT_FALSE(set.GetString("extra", "k0", out, nullptr)); // as a missing package: the key
    EXPECT_STREQ(out, "k0");
}

TEST_F(PackageBudget, APackageLinkedOutOfTheGameFolderDoesNotLoad) {
    files.write("outside/GameUI.dat", package_bytes({{"Key", "outside"}}));
    std::filesystem::create_directories(files.root / "game/system");
    std::error_code no_links;
    std::filesystem::create_symlink(files.root / "outside/GameUI.dat", files.root / "game/system/GameUI.dat", no_links);
    if (no_links)
        GTEST_SKIP() << "no symbolic links here: " << no_links.message();
    files.write("game/system/inside.dat", package_bytes({{"Key", "inside"}}));
    std::filesystem::create_symlink("inside.dat", files.root / "game/system/alias.dat");
    files.root_text = (files.root / "game").string();
    hudkit::PackageSet set;
    host.console.clear();
    set.LoadPackage("GameUI");
    set.LoadPackage("alias");
    EXPECT_EQ(host.console, "HUDKIT: Loading package \"GameUI\"... Failed (it leads outside the game folder)\n"
                            "HUDKIT: Loading package \"alias\"... (1)\n");
}

} // namespace
