// TGA decoding: both origins, run-length packets, skipped header parts, and
// refusal of everything malformed or truncated.
#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Assembles TGA files in memory from a header and raw bytes, decodes them and checks the pixels.
// The three origin tests store one 2 x 2 picture in different orders and share a single check, so
// each must decode to the same image. Malformed input must give no image and a reason in
// TgaDetails. The last test takes its files from the encoder and cuts them at each possible
// length.
constexpr uint8_t top_left = 0x20;
// Combined with top_left by OR. A descriptor with neither bit means that the file starts at the
// bottom left.
constexpr uint8_t right = 0x10;

// The 18-byte header, sizes low byte first: a width of 9000 becomes 0x28, 0x23. Type 2 is
// uncompressed true colour and 10 its run-length form. The colour map fields stay zero unless a
// test sets them.
Bytes header(uint8_t type, int w, int h, uint8_t bpp, uint8_t descriptor, uint8_t id_length = 0) {
    return {id_length, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), bpp, descriptor};
}

// Takes the first part by value, so calls can be nested and the shared row constants stay
// unchanged.
Bytes join(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::array<int, 4> px(const vgui::RgbaImage &image, int x, int y) {
    const uint8_t *p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A 2 x 2 image, top row red then green, bottom row blue then white, written
// as 32-bit B, G, R, A with alphas 1, 2, 3, 4.
const Bytes top_row = {0, 0, 255, 1, 0, 255, 0, 2};
const Bytes bottom_row = {255, 0, 0, 3, 255, 255, 255, 4};

// The file's B, G, R, A must come out as R, G, B, A. The size assertions come first because px
// reads the pixels without checking.
void expect_reference(const std::optional<vgui::RgbaImage> &image) {
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 2);
    EXPECT_EQ(px(*image, 0, 0), (std::array<int, 4>{255, 0, 0, 1}));
    EXPECT_EQ(px(*image, 1, 0), (std::array<int, 4>{0, 255, 0, 2}));
    EXPECT_EQ(px(*image, 0, 1), (std::array<int, 4>{0, 0, 255, 3}));
    EXPECT_EQ(px(*image, 1, 1), (std::array<int, 4>{255, 255, 255, 4}));
}

TEST(TgaDecode, TopLeftOrigin) {
    expect_reference(vgui::decode_tga(join(join(header(2, 2, 2, 32, top_left), top_row), bottom_row)));
}

TEST(TgaDecode, BottomLeftOriginIsFlipped) {
    expect_reference(vgui::decode_tga(join(join(header(2, 2, 2, 32, 0), bottom_row), top_row)));
}

TEST(TgaDecode, RightOriginIsMirrored) {
    // The pixels of each row are swapped, while the rows themselves keep their order.
    Bytes mirrored_top = {0, 255, 0, 2, 0, 0, 255, 1};
    Bytes mirrored_bottom = {255, 255, 255, 4, 255, 0, 0, 3};
    expect_reference(
        vgui::decode_tga(join(join(header(2, 2, 2, 32, top_left | right), mirrored_top), mirrored_bottom)));
}

TEST(TgaDecode, RunLengthPacketsMayCrossRows) {
    // A run of three grey pixels, then a raw packet of one red pixel.
    Bytes packets = {0x82, 9, 9, 9, 7, 0x00, 0, 0, 255, 200};
    // A packet's high bit marks a run and the low seven bits hold the count less one: 0x82 is a
    // run of 3, 0x00 one raw pixel. The run fills the top row and goes on into the second.
    auto image = vgui::decode_tga(join(header(10, 2, 2, 32, top_left), packets));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(px(*image, 1, 0), (std::array<int, 4>{9, 9, 9, 7}));
    EXPECT_EQ(px(*image, 0, 1), (std::array<int, 4>{9, 9, 9, 7}));
    EXPECT_EQ(px(*image, 1, 1), (std::array<int, 4>{255, 0, 0, 200}));
}

TEST(TgaDecode, TwentyFourBitPixelsAreOpaqueAndIdAndColourMapAreSkipped) {
    Bytes h = header(2, 1, 1, 24, top_left, 3);
    h[1] = 1;        // a colour map is present...
    h[5] = 2;        // ...of two entries...
    h[7] = 24;       // ...of 24 bits, to be skipped
    // Three id bytes and 2 * 3 colour map bytes precede the only pixel; skipping too few or too
    // many would change its colour.
    Bytes file = join(join(join(h, {'a', 'b', 'c'}), {1, 2, 3, 4, 5, 6}), {10, 20, 30});
    vgui::TgaDetails details;
    auto image = vgui::decode_tga(file, &details);
    ASSERT_TRUE(image.has_value()) << details.refusal;
    EXPECT_EQ(px(*image, 0, 0), (std::array<int, 4>{30, 20, 10, 255}));
    EXPECT_EQ(details.bits_per_pixel, 24);
}

struct BadCase {
    const char *what;
    Bytes data;
};

class TgaRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(TgaRefusal, IsRefusedWithAReason) {
    vgui::TgaDetails details;
    EXPECT_FALSE(vgui::decode_tga(GetParam().data, &details).has_value());
    EXPECT_FALSE(details.refusal.empty());
}

// The sizes are chosen to fail narrowly: 0x84 is a run of 5 in an image of 4 pixels, 0x01
// announces two raw pixels (8 bytes) where 4 bytes follow, and a 2 x 1 image needs 8 bytes but
// gets 7.
INSTANTIATE_TEST_SUITE_P(
    Malformed, TgaRefusal,
    ::testing::Values(BadCase{"empty input", {}}, BadCase{"short header", Bytes(10, 0)},
                      BadCase{"colour-mapped type", join(header(1, 1, 1, 32, 0), {1, 2, 3, 4})},
                      BadCase{"grey type", join(header(3, 1, 1, 32, 0), {1, 2, 3, 4})},
                      BadCase{"16-bit pixels", join(header(2, 1, 1, 16, 0), {1, 2})},
                      BadCase{"zero width", header(2, 0, 1, 32, 0)},
                      BadCase{"oversized", header(2, 9000, 1, 32, 0)},
                      BadCase{"pixels one byte short", join(header(2, 2, 1, 32, 0), Bytes(7, 0))},
                      BadCase{"image id past the end", join(header(2, 1, 1, 32, 0, 200), Bytes(4, 0))},
                      BadCase{"run overruns the image", join(header(10, 2, 2, 32, 0), {0x84, 1, 2, 3, 4})},
                      BadCase{"raw packet past the end", join(header(10, 2, 1, 32, 0), {0x01, 1, 2, 3, 4})}),
    [](const ::testing::TestParamInfo<BadCase> &param_info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "16-bit
        // pixels" becomes "16_bit_pixels". The names must also stay distinct after this.
        std::string name;
        for (const char *p = param_info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(TgaDecode, EveryTruncationOfAValidFileIsRefused) {
    vgui::RgbaImage image(5, 3);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i / 8); // runs and literals both
    for (auto encoding : {vgui::TgaEncoding::uncompressed, vgui::TgaEncoding::run_length}) {
        Bytes file = vgui::encode_tga(image, encoding);
        // The whole file must decode first, or the refusals below would prove nothing about the
        // cut.
        auto whole = vgui::decode_tga(file);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(whole->pixels, image.pixels);
        // Includes the empty prefix and the one lacking just the last byte, so the encoder may not
        // append anything the decoder can do without.
        for (size_t n = 0; n < file.size(); ++n)
            EXPECT_FALSE(vgui::decode_tga(std::span(file.data(), n)).has_value()) << "prefix " << n;
    }
}

} // namespace
