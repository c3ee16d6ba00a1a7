// An image of each TGA origin corner, through the path the UI takes (the
// host's file, the bitmap cache, the bitmap, the renderer's texture): a
// 64x64 icon must come out the same way up whichever corner its rows start
// from, and whether its rows are run-length packed or not.
//
// The fixtures are written here, row by row in the order the corner names,
// so each file says its picture only through the origin bits.
#include "resources/bitmap_cache.h"

#include "fake_host.h"

#include "vgui/bitmap_tga.h"
#include "vgui/software_renderer.h"
#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int side = 64;
constexpr uint8_t right_origin = 0x10, top_origin = 0x20, eight_alpha_bits = 0x08;

// A picture whose every pixel says where it is: red across, green down.
std::array<uint8_t, 4> pixel_at(int x, int y) {
    return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255};
}

// The picture as a file whose first pixel is the named corner's; rows of
// `run_length` files are raw packets of at most 128 pixels, one per half row.
std::string fixture(uint8_t origin, bool run_length) {
    std::string file(18, '\0');
    file[2] = run_length ? 10 : 2;
    file[12] = side;
    file[14] = side;
    file[16] = 32;
    file[17] = static_cast<char>(origin | eight_alpha_bits);
    const bool top = origin & top_origin, right = origin & right_origin;
    for (int row = 0; row < side; ++row) {
        const int y = top ? row : side - 1 - row;
        for (int column = 0; column < side; ++column) {
            if (run_length && column % (side / 2) == 0)
                file += static_cast<char>(side / 2 - 1); // a raw packet of half a row
            const int x = right ? side - 1 - column : column;
            const std::array<uint8_t, 4> p = pixel_at(x, y);
            file += static_cast<char>(p[2]); // B, G, R, A
            file += static_cast<char>(p[1]);
            file += static_cast<char>(p[0]);
            file += static_cast<char>(p[3]);
        }
    }
    return file;
}

struct Origin {
    const char *name;
    uint8_t bits;
};
constexpr Origin origins[] = {
    {"bottom_left", 0}, // what most tools write unless told otherwise
    {"top_left", top_origin},
    {"bottom_right", right_origin},
    {"top_right", top_origin | right_origin},
};

TEST(ImageOrigin, EveryCornerLoadsAndDrawsTheRightWayUp) {
    FakeHost host;
    ASSERT_TRUE(host.connect());
    hudkit::BitmapCache cache;
    for (const Origin &origin : origins) {
        for (bool run_length : {false, true}) {
            const std::string name = std::string("gfx/vgui/") + origin.name + (run_length ? "_rle" : "") + ".tga";
            host.files[name] = fixture(origin.bits, run_length);
            vgui::BitmapTGA *bitmap = cache.LoadTGA(name.c_str(), 1);
            ASSERT_NE(bitmap, nullptr) << name << "\n" << host.console;
            // The corners and a pixel inside, as the UI's bitmap holds them.
            for (auto [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}, {5, 40}}) {
                int r = 0, g = 0, b = 0, a = 0;
                bitmap->getRGBA(x, y, r, g, b, a);
                const std::array<uint8_t, 4> want = pixel_at(x, y);
                EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{want[0], want[1], want[2]}))
                    << name << " at " << x << "," << y;
            }
            // Drawn as the renderer draws a texture, the top row lands on top.
            std::vector<uint8_t> bytes(host.files[name].begin(), host.files[name].end());
            std::optional<vgui::RgbaImage> image = vgui::decode_tga(bytes);
            ASSERT_TRUE(image) << name;
            vgui::SoftwareRenderer frame(side, side);
            frame.clear(vgui::Color(0, 0, 0, 0));
            frame.drawTexturedRect({0, 0, side, side}, 1, &*image, vgui::Color(255, 255, 255, 0));
            for (auto [x, y] : {std::pair{0, 0}, {side - 1, side - 1}, {5, 40}}) {
                const uint8_t *drawn = frame.frame().at(x, y);
                EXPECT_EQ(drawn[0], pixel_at(x, y)[0]) << name << " drawn at " << x << "," << y;
                EXPECT_EQ(drawn[1], pixel_at(x, y)[1]) << name << " drawn at " << x << "," << y;
            }
        }
    }
}

} // namespace
