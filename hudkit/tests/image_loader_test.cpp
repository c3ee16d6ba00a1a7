// Images by name: the bitmap cache and its load lines, holders on the root
// panel, handles and their texture ids, and files that fail.
#include "resources/bitmap_cache.h"
#include "resources/image_loader.h"


#include "fake_host.h"

#include "vgui/recording_surface.h"
#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a 4 x 3 image whose 48 channel bytes are all 200 and returns it as an encoded file. The
// string is built from a byte range, not from a C string, so a zero byte in the header cannot cut
// it short.
std::string small_tga() {
    vgui::RgbaImage image(4, 3);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = 200;
    std::vector<uint8_t> bytes = vgui::encode_tga(image, vgui::TgaEncoding::run_length);
    return std::string(bytes.begin(), bytes.end());
}

class ImageLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.connect());
        host.files["gfx/vgui/checkbox.tga"] = small_tga();
        host.files["gfx/vgui/broken.tga"] = "not an image";
    }

    // Declaration order matters: the loader is built on the cache, so the cache must come first.
    // Destruction runs the other way, taking down the loader, then the cache, then the host.
    FakeHost host;
    hudkit::BitmapCache cache;
    hudkit::ImageLoader loader{cache};
};

TEST_F(ImageLoading, SecondLoadIsServedFromTheCacheWithOneHolderAndHandle) {
    hudkit::ImageHandle *first = loader.LoadImage("checkbox");
    hudkit::ImageHandle *second = loader.LoadImage("checkbox");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(loader.handleCount(), 1);
    // The whole console text is compared, so a second load that read the file again would fail
    // here by adding a second line.
    EXPECT_EQ(host.console, "HUDKIT: Loading \"gfx/vgui/checkbox.tga\"...OK\n");
    EXPECT_EQ(host.blocks_out, 0); // the file is released once decoded
    ASSERT_EQ(cache.entries().size(), 1u);
    EXPECT_EQ(cache.entries()[0].path, "gfx/vgui/checkbox.tga");
    // The loader files its bitmaps under key 1.
    EXPECT_EQ(cache.entries()[0].key, 1);
    EXPECT_EQ(loader.holderCount(), 1);
    EXPECT_EQ(host.root.getChildCount(), 1);
}

TEST_F(ImageLoading, TextureIdComesWithTheFirstPaintOfTheRoot) {
    hudkit::ImageHandle *handle = loader.LoadImage("checkbox");
    ASSERT_NE(handle, nullptr);
    // A loaded handle is valid before it has a texture: 0 means nothing has been painted yet.
    EXPECT_EQ(handle->textureId(), 0);
    vgui::RecordingSurface surface;
    host.root.paintTree(surface);
    EXPECT_NE(handle->textureId(), 0);
    EXPECT_EQ(loader.LoadImage("checkbox")->textureId(), handle->textureId());
    // The holder paints nothing visible and lets the cursor through.
    for (const auto &call : surface.callsOf(host.root.getChild(0)))
        EXPECT_EQ(call.color.a(), 255);
    EXPECT_EQ(host.root.findPanelAt(1, 1), &host.root);
    // A handle without a bitmap also answers 0.
    EXPECT_EQ(hudkit::ImageHandle(nullptr).textureId(), 0);
}

TEST_F(ImageLoading, MissingAndUndecodableFilesFailEveryTime) {
    // Each name is tried twice because a failure must not be remembered: two names give four load
    // lines, and the cache stays empty.
    for (const char *name : {"nothing", "nothing", "broken", "broken"})
        EXPECT_EQ(loader.LoadImage(name), nullptr);
    EXPECT_EQ(host.console, "HUDKIT: Loading \"gfx/vgui/nothing.tga\"...Failed\n"
                            "HUDKIT: Loading \"gfx/vgui/nothing.tga\"...Failed\n"
                            "HUDKIT: Loading \"gfx/vgui/broken.tga\"...Failed\n"
                            "HUDKIT: Loading \"gfx/vgui/broken.tga\"...Failed\n");
    EXPECT_EQ(host.blocks_out, 0);
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_EQ(host.root.getChildCount(), 0);
    EXPECT_EQ(loader.LoadImage(nullptr), nullptr);
}

// Paths of any length hit the cache on the second load, and two long paths
// that share their first 127 characters are two files.
TEST_F(ImageLoading, CacheKeysOnKeyAndTheWholePath) {
    EXPECT_NE(cache.LoadTGA("gfx/vgui/checkbox.tga", 2), nullptr);
    // The key is part of the identity, so one path under keys 1 and 2 gives two bitmaps.
    EXPECT_NE(cache.LoadTGA("gfx/vgui/checkbox.tga", 1), cache.LoadTGA("gfx/vgui/checkbox.tga", 2));
    const std::string prefix = "gfx/vgui/" + std::string(118, 'x'); // 127 characters
    // The paths are 127, 131, 132 and 259 characters long. The second and third first differ at
    // character 128, so a comparison stopping at 127 would take them for one file.
    const std::string paths[] = {prefix.substr(0, 123) + ".tga", prefix + ".tga", prefix + "y.tga",
                                 "gfx/vgui/" + std::string(246, 'z') + ".tga"};
    for (const std::string &path : paths)
        host.files[path] = small_tga();
    for (const std::string &path : paths) {
        host.console.clear();
        // Counted afresh for each path, since the entries of earlier loads stay in the cache.
        const size_t entries = cache.entries().size();
        vgui::BitmapTGA *first = cache.LoadTGA(path.c_str(), 1);
        ASSERT_NE(first, nullptr) << path.size();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cache.LoadTGA(path.c_str(), 1), first) << path.size();
        // The console was cleared before this path's four loads, so a single line means that only
        // the first one read the file.
        EXPECT_EQ(host.console, "HUDKIT: Loading \"" + path + "\"...OK\n") << path.size();
        EXPECT_EQ(cache.entries().size(), entries + 1) << path.size();
    }
    EXPECT_NE(cache.LoadTGA(paths[1].c_str(), 1), cache.LoadTGA(paths[2].c_str(), 1));
}

TEST_F(ImageLoading, HolderFollowsANewRootPanel) {
    loader.LoadImage("checkbox");
    // The root object stays the same but loses its holder. The next load must attach one again
    // even though the bitmap is already cached, and the loader must still count a single holder.
    host.root.removeChild(host.root.getChild(0)); // the host replaced its root
    loader.LoadImage("checkbox");
    EXPECT_EQ(host.root.getChildCount(), 1);
    EXPECT_EQ(loader.holderCount(), 1);
}

} // namespace
