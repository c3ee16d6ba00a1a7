// The software renderer: the toolkit's alpha convention at the pixel level,
// clipping, textures, and PNG output.
#include "vgui/app.h"
#include "vgui/bitmap.h"
#include "vgui/cursor.h"
#include "vgui/font.h"
#include "vgui/png_writer.h"
#include "vgui/software_renderer.h"

#include <gtest/gtest.h>
#include <pixman.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using vgui::Color;
using vgui::SoftwareRenderer;

// Renders small scenes with the software renderer and reads single frame pixels back, comparing
// them either with literal values or with PixelModel, a second and much slower implementation of
// the same rules. In the random tests RandomDrawing supplies the input, and renderer and model get
// the same origin, clip and drawing call before their frames are compared. A Color's fourth
// component counts transparency (0 opaque, 255 invisible), while texels and frame pixels store
// ordinary alpha (255 opaque). The PNG tests write an image into the temporary folder and decode
// it with libpng.
std::array<int, 3> rgb(const SoftwareRenderer &r, int x, int y) {
    const uint8_t *p = r.frame().at(x, y);
    return {p[0], p[1], p[2]};
}

// One value for Color's fourth component, with the pixel that red (255, 0, 0) must give over blue
// (0, 0, 200). For 128 the opacity is 127: red is (255 * 127 + 127) / 255 = 127 and blue (200 *
// 128 + 127) / 255 = 100, both rounded down.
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
    // The origin moves the fill to 2..102, and the clip, given in frame coordinates, cuts it to
    // pixels 2..4, since right and bottom bounds are exclusive. Were the clip counted from the
    // panel's origin, (2, 2) would stay black.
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
    // The edges lie in rows and columns 1 and 4. The colour has to be translucent for a second
    // blend to show: one blend over black gives about 100, two give about 150.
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
    // Two texels over four columns: columns 0 and 1 show the red one, 2 and 3 the transparent
    // green one, which must leave the black background.
    r.drawTexturedRect({0, 0, 4, 2}, 1, &texture, Color(255, 255, 255, 0));
    EXPECT_EQ(rgb(r, 1, 1), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(r, 2, 0), (std::array<int, 3>{0, 0, 0}));
    r.clear(Color(0, 0, 0, 0));
    r.drawTexturedRect({0, 0, 4, 2}, 1, &texture, Color(255, 255, 255, 255)); // invisible colour
    EXPECT_EQ(rgb(r, 0, 0), (std::array<int, 3>{0, 0, 0}));
    // Id 1 was drawn just before with a real picture, yet a null image must still draw nothing.
    r.drawTexturedRect({0, 0, 4, 2}, 1, nullptr, Color(255, 255, 255, 0)); // unknown texture
    EXPECT_EQ(rgb(r, 0, 0), (std::array<int, 3>{0, 0, 0}));
}

// The toolkit's drawing rules pixel by pixel, the plainest way: clip each
// pixel, blend with one rounding. The renderer must agree with it.
class PixelModel {
public:
    // Draws straight into the caller's frame, which must outlive the model.
    explicit PixelModel(vgui::RgbaImage &frame) : frame_(frame) {}

    // Sets the origin and clip that the later drawing calls use. Cutting the clip to the frame
    // makes the clip test in blend double as the bounds check: random clips may start at -20, and
    // such pixels would otherwise index outside the image.
    void begin(int ox, int oy, vgui::Rect clip) {
        ox_ = ox, oy_ = oy;
        clip_ = clip.intersect({0, 0, frame_.width, frame_.height});
    }
    void fill(vgui::Rect r, Color c) {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                blend(x + ox_, y + oy_, c.r(), c.g(), c.b(), c.opacity());
    }
    // The pen starts at the panel origin plus x and moves by each glyph's advance, while offset_x
    // shifts only that glyph's own pixels. Characters are read as unsigned so that codes above 127
    // do not turn into negative glyph numbers. Coverage scaled by the colour's opacity is the
    // blend weight.
    void text(const vgui::Font &font, int x, int y, std::string_view s, Color c) {
        int pen = x + ox_;
        for (char ch : s) {
            const vgui::Glyph &g = font.getGlyph(static_cast<unsigned char>(ch));
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx)
                    blend(pen + g.offset_x + gx, y + oy_ + gy, c.r(), c.g(), c.b(), mod(g.coverageAt(gx, gy), c.opacity()));
            pen += g.advance;
        }
    }
    // Picks the nearest texel without filtering. Positions count from the rectangle's own corner,
    // not from the clip, so clipping never shifts the picture. An empty rectangle runs no inner
    // step, so there is no division by a zero w or h.
    void texture(vgui::Rect r, const vgui::RgbaImage &t, Color c) {
        const vgui::Rect d = r.moved(ox_, oy_);
        const long w = d.x1 - d.x0, h = d.y1 - d.y0;
        for (int y = d.y0; y < d.y1; ++y)
            for (int x = d.x0; x < d.x1; ++x) {
                const uint8_t *p = t.at(static_cast<int>((x - d.x0) * t.width / w), static_cast<int>((y - d.y0) * t.height / h));
                blend(x, y, mod(p[0], c.r()), mod(p[1], c.g()), mod(p[2], c.b()), mod(p[3], c.opacity()));
            }
    }

private:
    // Scales a by b / 255, rounded to nearest. The ends are exact: mod(255, b) is b and mod(a, 0)
    // is 0, so a white opaque texel passes the draw colour through unchanged.
    static int mod(int a, int b) { return (a * b + 127) / 255; }
    // Sums both weighted colours before the one division, so only one rounding happens; with o =
    // 255 the result is exactly the source. The frame's alpha byte is left as it was.
    void blend(int x, int y, int r, int g, int b, int o) {
        if (o <= 0 || !clip_.contains(x, y))
            return;
        uint8_t *p = frame_.at(x, y);
        const int src[3] = {r, g, b};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>((src[i] * o + p[i] * (255 - o) + 127) / 255);
    }

    vgui::RgbaImage &frame_;
    int ox_ = 0, oy_ = 0;
    vgui::Rect clip_;
};

// Largest difference of one channel between two frames.
int largest_difference(const vgui::RgbaImage &a, const vgui::RgbaImage &b) {
    int largest = 0;
    // Both frames must have the same size, as only a's length is checked. Alpha bytes are compared
    // too.
    for (size_t i = 0; i < a.pixels.size(); ++i)
        largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    return largest;
}

// The fixed seed repeats the same scenes on each run, so a reported step number can be reproduced.
// All picks share one generator: adding or moving a pick changes every scene after it.
struct RandomDrawing {
    std::mt19937 rng{2718};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Translucent means 1 to 254, so neither end slips in; otherwise the colour is exactly opaque
    // or exactly invisible.
    Color colour(bool translucent) {
        const int a = translucent ? pick(1, 254) : (pick(0, 1) ? 0 : 255);
        return Color(pick(0, 255), pick(0, 255), pick(0, 255), a);
    }
    // Sizes may be 0 and corners may lie outside the 64 x 48 frame, so empty, partly visible and
    // wholly hidden rectangles all occur.
    vgui::Rect rect() {
        const int x = pick(-20, 60), y = pick(-20, 40);
        return {x, y, x + pick(0, 50), y + pick(0, 40)};
    }
    // Every fourth byte is alpha: fixed at 255 for an opaque picture, otherwise random like the
    // colour bytes.
    vgui::RgbaImage picture(bool translucent) {
        vgui::RgbaImage t(pick(1, 9), pick(1, 9));
        for (size_t i = 0; i < t.pixels.size(); ++i)
            t.pixels[i] = static_cast<uint8_t>(i % 4 == 3 && !translucent ? 255 : pick(0, 255));
        return t;
    }
};

// Opaque and invisible colours, opaque textures and text of any opacity are
// exact: the same pixels as the model, clipped and stacked in call order.
TEST(SoftwareRenderer, AgreesExactlyWithThePixelModelWhereNothingIsTranslucent) {
    vgui::Font font("Arial", 14, 0, 0, 400, false, false, false, false);
    SoftwareRenderer r(64, 48);
    vgui::RgbaImage expected(64, 48);
    PixelModel model(expected);
    RandomDrawing random;
    r.clear(Color(9, 8, 7, 0));
    // The model never writes alpha, so it starts from a full copy of the cleared frame, alpha
    // included.
    for (size_t i = 0; i < expected.pixels.size(); ++i)
        expected.pixels[i] = r.frame().pixels[i];
    // Each picture gets a new id, because the renderer caches textures by id and could otherwise
    // bring back an earlier picture.
    int texture_id = 1;
    // The frame is not cleared between steps, so drawings stack up and the check after each step
    // stops at the first one that differs.
    for (int step = 0; step < 400; ++step) {
        const int ox = random.pick(-10, 30), oy = random.pick(-10, 30);
        const vgui::Rect clip = random.rect();
        r.beginPanel(nullptr, ox, oy, clip);
        model.begin(ox, oy, clip);
        const vgui::Rect rect = random.rect();
        switch (random.pick(0, 3)) {
        case 0: {
            const Color c = random.colour(false);
            r.fillRect(rect, c);
            model.fill(rect, c);
            break;
        }
        case 1: {
            const Color c = random.colour(false);
            r.outlineRect(rect, c);
            // The outline as four fills that share no pixel: a 4 x 3 rectangle gives rows of 4 and
            // 4 plus one pixel on each side, 10 in all. A rectangle of height 0 still gets its top
            // row, and the test on the height keeps the bottom row from landing at y0 - 1.
            model.fill({rect.x0, rect.y0, rect.x1, rect.y0 + 1}, c);
            if (rect.y1 - rect.y0 > 1)
                model.fill({rect.x0, rect.y1 - 1, rect.x1, rect.y1}, c);
            // The sides leave out the corner rows already drawn. The width test below does for the
            // right column what the height test does for the bottom row.
            model.fill({rect.x0, rect.y0 + 1, rect.x0 + 1, rect.y1 - 1}, c);
            if (rect.x1 - rect.x0 > 1)
                model.fill({rect.x1 - 1, rect.y0 + 1, rect.x1, rect.y1 - 1}, c);
            break;
        }
        case 2: {
            const Color c = random.colour(random.pick(0, 1));
            r.drawText(font, rect.x0, rect.y0, "Wag, 42!", c);
            model.text(font, rect.x0, rect.y0, "Wag, 42!", c);
            break;
        }
        default: {
            const vgui::RgbaImage t = random.picture(false);
            // Opaque texels with an opaque draw colour give opacity 255, so the blend is a plain
            // replacement and can be compared exactly.
            const Color c(random.pick(0, 255), random.pick(0, 255), random.pick(0, 255), 0);
            r.drawTexturedRect(rect, texture_id++, &t, c);
            if (!rect.empty())
                model.texture(rect, t, c);
            break;
        }
        }
        ASSERT_EQ(largest_difference(r.frame(), expected), 0) << "step " << step;
    }
}

// Translucent fills and textures composite premultiplied colour, which
// rounds twice: one step of a channel from the model at most, and nothing
// outside the clip.
TEST(SoftwareRenderer, TranslucentBlendsStayWithinOneStepOfThePixelModel) {
    RandomDrawing random;
    for (int step = 0; step < 300; ++step) {
        // A new frame for each step, since differences of one would add up if blends were stacked.
        SoftwareRenderer r(64, 48);
        for (uint8_t &p : r.frame().pixels)
            p = static_cast<uint8_t>(random.pick(0, 255));
        // Restores the opaque alpha that the random fill overwrote; the copy for the model must
        // come after this.
        for (size_t i = 3; i < r.frame().pixels.size(); i += 4)
            r.frame().pixels[i] = 255;
        vgui::RgbaImage expected = r.frame();
        PixelModel model(expected);
        const int ox = random.pick(-10, 30), oy = random.pick(-10, 30);
        const vgui::Rect clip = random.rect(), rect = random.rect();
        r.beginPanel(nullptr, ox, oy, clip);
        model.begin(ox, oy, clip);
        if (step % 2) {
            const Color c = random.colour(true);
            r.fillRect(rect, c);
            model.fill(rect, c);
        } else if (!rect.empty()) {
            const vgui::RgbaImage t = random.picture(true);
            const Color c = random.colour(true);
            r.drawTexturedRect(rect, step + 1, &t, c);
            model.texture(rect, t, c);
        }
        // The only pixels the call may change. There a colour channel may be off by 1; alpha, and
        // everything outside, must match exactly.
        const vgui::Rect touched = rect.moved(ox, oy).intersect(clip);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 4; ++c) {
                    const int d = std::abs(r.frame().at(x, y)[c] - expected.at(x, y)[c]);
                    ASSERT_LE(d, touched.contains(x, y) && c < 3 ? 1 : 0) << "step " << step << " at " << x << "," << y;
                }
    }
}

// The pointer at any position draws the part of it that falls on the frame:
// the same pixels as the whole pointer drawn into a frame with a margin of
// 32 on every side, and nothing at all far off (positions near the int
// range's ends, where the pointer's own rows and columns would overflow).
TEST(SoftwareRenderer, ThePointerAnywhereDrawsOnlyWhatFallsOnTheFrame) {
    constexpr int w = 40, h = 30, margin = 32;
    const vgui::Cursor arrow(vgui::Cursor::Shape::arrow);
    const int near[] = {-20, -10, -9, -1, 0, 1, 25, 29, 39, 40};
    for (int x : near)
        for (int y : near) {
            SoftwareRenderer r(w, h), big(w + 2 * margin, h + 2 * margin);
            r.clear(Color(90, 90, 90, 0));
            big.clear(Color(90, 90, 90, 0));
            r.drawCursor(arrow, x, y);
            big.drawCursor(arrow, x + margin, y + margin);
            for (int py = 0; py < h; ++py)
                ASSERT_EQ(std::memcmp(r.frame().at(0, py), big.frame().at(margin, py + margin), w * 4), 0)
                    << "pointer at " << x << "," << y << ", row " << py;
        }
    const int far[] = {INT_MIN, INT_MIN + 1, -1000000, 1000000, INT_MAX - 5, INT_MAX};
    for (int x : far)
        for (int y : {INT_MIN, 0, 10, INT_MAX}) {
            SoftwareRenderer r(w, h);
            r.clear(Color(90, 90, 90, 0));
            const vgui::RgbaImage before = r.frame();
            r.drawCursor(arrow, x, y);
            r.drawCursor(arrow, y, x);
            ASSERT_EQ(largest_difference(r.frame(), before), 0) << "pointer at " << x << "," << y;
        }
}

// What a translucent fill gave when pixman drew every one: source-over of the
// colour premultiplied with one rounding, in pixman's own byte order for the
// frame (R, G, B, A in memory). The stored frames hold these bytes.
void pixman_fill_over(vgui::RgbaImage &frame, vgui::Rect area, Color c) {
    const int op = c.opacity();
    auto wide = [op](int v) { return static_cast<uint16_t>((v * op + 127) / 255 * 257); };
    pixman_color_t colour{wide(c.r()), wide(c.g()), wide(c.b()), static_cast<uint16_t>(op * 257)};
    pixman_image_t *solid = pixman_image_create_solid_fill(&colour);
    pixman_image_t *target = pixman_image_create_bits(PIXMAN_a8b8g8r8, frame.width, frame.height,
                                                      reinterpret_cast<uint32_t *>(frame.pixels.data()), frame.width * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, target, 0, 0, 0, 0, area.x0, area.y0, area.x1 - area.x0,
                             area.y1 - area.y0);
    pixman_image_unref(target);
    pixman_image_unref(solid);
}

// Every destination byte under every translucent opacity (one row each), then
// rectangles of every narrow width and offset, flush with the frame's right
// and bottom edges where the row's last pixels are the frame's last bytes.
TEST(SoftwareRenderer, TranslucentFillsGiveExactlyTheBytesPixmanGave) {
    SoftwareRenderer r(256, 254);
    for (int y = 0; y < 254; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t *p = r.frame().at(x, y);
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(255 - x);
            p[2] = static_cast<uint8_t>(x * 7 + y), p[3] = static_cast<uint8_t>(x ^ 0x5a);
        }
    vgui::RgbaImage expected = r.frame();
    for (int y = 0; y < 254; ++y) {
        const Color c(y * 37 % 256, y * 91 % 256, (y * 53 + 17) % 256, y + 1);
        r.fillRect({0, y, 256, y + 1}, c);
        pixman_fill_over(expected, {0, y, 256, y + 1}, c);
    }
    ASSERT_EQ(largest_difference(r.frame(), expected), 0);

    constexpr int w = 37, h = 9; // rows that are not whole registers of pixels
    RandomDrawing random;
    SoftwareRenderer edges(w, h);
    for (uint8_t &p : edges.frame().pixels)
        p = static_cast<uint8_t>(random.pick(0, 255));
    vgui::RgbaImage edges_expected = edges.frame();
    for (int width = 1; width <= 20; ++width)
        for (int x0 : {0, 1, 3, 7, w - width}) {
            const vgui::Rect area{x0, h - 3, x0 + width, h};
            const Color c = random.colour(true);
            edges.fillRect(area, c);
            pixman_fill_over(edges_expected, area, c);
            ASSERT_EQ(largest_difference(edges.frame(), edges_expected), 0) << "width " << width << " from " << x0;
        }
}

// A texture drawn again with the same id, place and colour comes from the
// renderer's cache; any change of them must show.
TEST(SoftwareRenderer, ATextureDrawnAgainFollowsItsColourAndPlace) {
    vgui::RgbaImage texture(2, 2);
    for (size_t i = 0; i < texture.pixels.size(); ++i)
        texture.pixels[i] = 255;
    SoftwareRenderer r(8, 8);
    // The second pass repeats the draws when the id is already known. Its first draw asks for red
    // after the id was last drawn in blue, so a result kept by id alone would show.
    for (int pass = 0; pass < 2; ++pass) {
        r.clear(Color(0, 0, 0, 0));
        r.drawTexturedRect({0, 0, 4, 4}, 7, &texture, Color(255, 0, 0, 0));
        EXPECT_EQ(rgb(r, 3, 3), (std::array<int, 3>{255, 0, 0}));
        r.drawTexturedRect({0, 0, 4, 4}, 7, &texture, Color(0, 0, 255, 0));
        EXPECT_EQ(rgb(r, 3, 3), (std::array<int, 3>{0, 0, 255}));
        // Pixel (7, 7) is still black here, so a copy drawn at the old place would be noticed.
        r.drawTexturedRect({4, 4, 8, 8}, 7, &texture, Color(0, 0, 255, 0));
        EXPECT_EQ(rgb(r, 7, 7), (std::array<int, 3>{0, 0, 255}));
    }
}

// The chunk types of a PNG file in order, each checked against its length
// and CRC (zlib's own, not the writer's); "bad" where one does not hold.
std::vector<std::string> png_chunks(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto u32 = [&](size_t at) {
        return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
    };
    std::vector<std::string> chunks;
    size_t at = 8; // the signature
    while (at + 12 <= file.size()) {
        const uint32_t size = u32(at);
        if (at + 12 + size > file.size())
            return chunks.push_back("bad"), chunks;
        const uLong crc = crc32(0, file.data() + at + 4, 4 + size);
        chunks.emplace_back(crc == u32(at + 8 + size) ? std::string(file.begin() + at + 4, file.begin() + at + 8) : "bad");
        at += 12 + size;
    }
    if (at != file.size())
        chunks.push_back("bad");
    return chunks;
}

// Every byte of the picture comes back from libpng, as RGB when it is opaque
// and as RGBA otherwise: widths that are and are not whole steps of the
// writer's row packing, one transparent pixel at each place of a step and at
// a row's end, a picture of one pixel.
TEST(PngWriter, EveryPixelReadsBackAsWritten) {
    struct Case {
        int width, height;
        int transparent_at; // pixel index with alpha below 255, or -1
    };
    const Case cases[] = {{1, 1, -1}, {3, 2, -1},  {4, 1, -1},  {5, 3, -1},  {37, 9, -1},  {640, 4, -1},
                          {1, 1, 0},  {37, 9, 0},  {37, 9, 1},  {37, 9, 2},  {37, 9, 3},   {5, 3, 14},
                          {37, 9, 332}, {640, 4, 1003}};
    std::mt19937 rng(31);
    const auto path = std::filesystem::temp_directory_path() / "vgui_png_writer_pixels.png";
    for (const Case &c : cases) {
        vgui::RgbaImage picture(c.width, c.height);
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : rng() % 256);
        if (c.transparent_at >= 0)
            picture.pixels[static_cast<size_t>(c.transparent_at) * 4 + 3] = 254;
        std::string error;
        ASSERT_TRUE(vgui::write_png(picture, path.string(), &error)) << error;
        EXPECT_EQ(png_chunks(path), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str())) << image.message;
        EXPECT_EQ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0, c.transparent_at >= 0) << c.width << "x" << c.height;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
        ASSERT_EQ(image.width, static_cast<unsigned>(c.width));
        ASSERT_EQ(image.height, static_cast<unsigned>(c.height));
        EXPECT_EQ(pixels, picture.pixels) << c.width << "x" << c.height << ", transparent at " << c.transparent_at;
    }
    std::filesystem::remove(path);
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
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str()));
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u); // an opaque frame is stored as RGB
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

TEST(PngWriter, KeepsAlphaWhenThePictureHasIt) {
    vgui::RgbaImage picture(2, 1);
    std::memcpy(picture.pixels.data(), "\x01\x02\x03\x04\x05\x06\x07\xff", 8);
    auto path = std::filesystem::temp_directory_path() / "vgui_png_writer_alpha.png";
    ASSERT_TRUE(vgui::write_png(picture, path.string()));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str()));
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(std::memcmp(pixels.data(), picture.pixels.data(), 8), 0);
    std::filesystem::remove(path);
}

} // namespace
