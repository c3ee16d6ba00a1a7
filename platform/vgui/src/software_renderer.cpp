// software_renderer.cpp - clipped, blended drawing into an RGBA frame.
//
// Every operation clips its rectangle once and then works on whole rows:
// opaque fills are plain stores (pixman_fill), invisible colours return at
// once, textures are composited by pixman, and translucent fills and glyphs
// go to the wide blends of fast_blends.h where the CPU has them, otherwise
// to pixman and to a short loop of their own (software_renderer.h says why).
#include "vgui/software_renderer.h"

#include "vgui/cursor.h"
#include "vgui/font.h"

#include "fast_blends.h"

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace vgui {

namespace {

constexpr int opaque = 255;

int mix(int src, int dst, int opacity) { return (src * opacity + dst * (opaque - opacity) + 127) / opaque; }

int modulate(int a, int b) { return (a * b + 127) / opaque; }

// The frame's bytes are R, G, B, A in memory. Source-over treats the three
// colour channels alike, so pixman is handed the frame as the format its SIMD
// paths serve (a8r8g8b8, bytes B, G, R, A on a little-endian machine: its
// a8b8g8r8 blends run several times slower), and every colour given to it
// names red and blue the other way round. Alpha stays in the fourth byte.
constexpr bool little_endian = std::endian::native == std::endian::little;
constexpr pixman_format_code_t frame_format = little_endian ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8a8;

uint32_t pixel_word(int r, int g, int b, int a) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                              static_cast<uint8_t>(a)};
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Textures kept composited and premultiplied between frames: a HUD shows the
// same few pictures frame after frame. Past this many the cache starts over.
constexpr size_t max_cached_textures = 64;

// The pointer, tip at the top-left: 'X' outline, '.' fill.
constexpr const char *arrow_rows[] = {
    "X",          "XX",         "X.X",        "X..X",     "X...X",    "X....X",
    "X.....X",    "X......X",   "X.......X",  "X........X", "X.....XXXX", "X..X..X",
    "X.X X..X",   "XX  X..X",   "X    X..X",  "     X..X", "      XX",
};
constexpr int arrow_tall = static_cast<int>(std::size(arrow_rows));
constexpr int arrow_wide = [] {
    int longest = 0;
    for (const char *row : arrow_rows)
        longest = std::max(longest, static_cast<int>(std::char_traits<char>::length(row)));
    return longest;
}();

struct ImageUnref {
    void operator()(pixman_image_t *image) const {
        if (image)
            pixman_image_unref(image);
    }
};
using ImagePtr = std::unique_ptr<pixman_image_t, ImageUnref>;

} // namespace

// pixman's view of the frame and what is worth keeping between calls.
struct SoftwareRenderer::Compositor {
    // A texture as drawn once: stretched to its rectangle, cut to the visible
    // part, modulated by the colour and premultiplied. Texture ids are never
    // reused, so the id (with the rest of the call) names the result.
    struct Texture {
        int id;
        const RgbaImage *pixels;
        Rect dest, area;
        Color color;
        std::vector<uint32_t> bits;
        ImagePtr image;
    };

    ImagePtr frame;
    const uint8_t *frame_bits = nullptr;
    ImagePtr solid;
    Color solid_color;
    Color over_color;
    SolidOver over{0, 0};
    std::vector<Texture> textures;

    pixman_image_t *target(RgbaImage &image) {
        if (!frame || frame_bits != image.pixels.data()) {
            frame.reset(pixman_image_create_bits(frame_format, image.width, image.height,
                                                 reinterpret_cast<uint32_t *>(image.pixels.data()), image.width * 4));
            frame_bits = image.pixels.data();
        }
        return frame.get();
    }

    pixman_image_t *solid_source(Color color) {
        if (!solid || !(solid_color == color)) {
            // Premultiplied, as pixman composites; 8-bit channels widen to 16.
            const int op = color.opacity();
            auto wide = [op](int c) { return static_cast<uint16_t>(modulate(c, op) * 257); };
            const int red = little_endian ? color.b() : color.r(), blue = little_endian ? color.r() : color.b();
            pixman_color_t c{wide(red), wide(color.g()), wide(blue), static_cast<uint16_t>(op * 257)};
            solid.reset(pixman_image_create_solid_fill(&c));
            solid_color = color;
        }
        return solid.get();
    }

    // The colour premultiplied for blend_solid_over, once per colour change.
    SolidOver solid_over(Color color) {
        if (over.opacity == 0 || !(over_color == color)) {
            const int op = color.opacity();
            over = {pixel_word(modulate(color.r(), op), modulate(color.g(), op), modulate(color.b(), op), op), op};
            over_color = color;
        }
        return over;
    }

    pixman_image_t *texture(int id, const RgbaImage &pixels, Rect dest, Rect area, Color color);
};

pixman_image_t *SoftwareRenderer::Compositor::texture(int id, const RgbaImage &pixels, Rect dest, Rect area,
                                                      Color color) {
    for (Texture &t : textures)
        if (t.id == id && t.pixels == &pixels && t.dest == dest && t.area == area && t.color == color)
            return t.image.get();
    if (textures.size() >= max_cached_textures)
        textures.clear();
    const int w = area.x1 - area.x0, h = area.y1 - area.y0;
    const long dest_w = dest.x1 - dest.x0, dest_h = dest.y1 - dest.y0;
    Texture t{id, &pixels, dest, area, color, std::vector<uint32_t>(static_cast<size_t>(w) * h), nullptr};
    for (int y = 0; y < h; ++y) {
        // Nearest texel: stretches or shrinks the texture to the rectangle.
        const int ty = static_cast<int>((area.y0 + y - dest.y0) * pixels.height / dest_h);
        for (int x = 0; x < w; ++x) {
            const uint8_t *px = pixels.at(static_cast<int>((area.x0 + x - dest.x0) * pixels.width / dest_w), ty);
            const int a = modulate(px[3], color.opacity());
            t.bits[static_cast<size_t>(y) * w + x] =
                pixel_word(modulate(modulate(px[0], color.r()), a), modulate(modulate(px[1], color.g()), a),
                           modulate(modulate(px[2], color.b()), a), a);
        }
    }
    t.image.reset(pixman_image_create_bits(frame_format, w, h, t.bits.data(), w * 4));
    textures.push_back(std::move(t));
    return textures.back().image.get();
}

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : frame_(std::max(width, 0), std::max(height, 0)), clip_{0, 0, frame_.width, frame_.height},
      compositor_(std::make_unique<Compositor>()) {}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::clear(Color color) {
    fillOpaque({0, 0, frame_.width, frame_.height}, color);
    beginPanel(nullptr, 0, 0, {0, 0, frame_.width, frame_.height});
}

void SoftwareRenderer::beginPanel(const Panel *panel, int origin_x, int origin_y, Rect clip) {
    origin_x_ = origin_x;
    origin_y_ = origin_y;
    clip_ = clip.intersect({0, 0, frame_.width, frame_.height});
}

void SoftwareRenderer::fillOpaque(Rect area, Color color) {
    if (area.empty())
        return;
    const uint32_t word = pixel_word(color.r(), color.g(), color.b(), opaque);
    auto *bits = reinterpret_cast<uint32_t *>(frame_.pixels.data());
    if (pixman_fill(bits, frame_.width, 32, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0, word))
        return;
    for (int y = area.y0; y < area.y1; ++y) // pixman declined: plain stores
        std::fill(bits + static_cast<size_t>(y) * frame_.width + area.x0,
                  bits + static_cast<size_t>(y) * frame_.width + area.x1, word);
}

void SoftwareRenderer::fillRect(Rect rect, Color color) {
    Rect area = rect.moved(origin_x_, origin_y_).intersect(clip_);
    if (area.empty() || color.opacity() == 0)
        return;
    if (color.opacity() == opaque) {
        fillOpaque(area, color);
        return;
    }
    if (blend_solid_over(frame_.at(area.x0, area.y0), static_cast<size_t>(frame_.width) * 4, area.x1 - area.x0,
                         area.y1 - area.y0, compositor_->solid_over(color)))
        return;
    pixman_image_composite32(PIXMAN_OP_OVER, compositor_->solid_source(color), nullptr,
                             compositor_->target(frame_), 0, 0, 0, 0, area.x0, area.y0, area.x1 - area.x0,
                             area.y1 - area.y0);
}

void SoftwareRenderer::outlineRect(Rect rect, Color color) {
    if (rect.empty())
        return;
    // Four edges that do not overlap, so corners blend once.
    fillRect({rect.x0, rect.y0, rect.x1, rect.y0 + 1}, color);
    if (rect.y1 - rect.y0 > 1)
        fillRect({rect.x0, rect.y1 - 1, rect.x1, rect.y1}, color);
    fillRect({rect.x0, rect.y0 + 1, rect.x0 + 1, rect.y1 - 1}, color);
    if (rect.x1 - rect.x0 > 1)
        fillRect({rect.x1 - 1, rect.y0 + 1, rect.x1, rect.y1 - 1}, color);
}

void SoftwareRenderer::blitCoverage(const Glyph &glyph, int x, int y, Color color) {
    const Rect area = Rect{x, y, x + glyph.width, y + glyph.height}.intersect(clip_);
    if (area.empty())
        return;
    const int r = color.r(), g = color.g(), b = color.b(), op = color.opacity();
    if (blend_coverage(frame_.at(area.x0, area.y0), static_cast<size_t>(frame_.width) * 4,
                       &glyph.coverage[static_cast<size_t>(area.y0 - y) * glyph.width + (area.x0 - x)],
                       static_cast<size_t>(glyph.width), glyph.coverage.data() + glyph.coverage.size(),
                       area.x1 - area.x0, area.y1 - area.y0, {r, g, b, op}))
        return;
    for (int py = area.y0; py < area.y1; ++py) {
        const uint8_t *cover = &glyph.coverage[static_cast<size_t>(py - y) * glyph.width + (area.x0 - x)];
        uint8_t *px = frame_.at(area.x0, py);
        for (int n = area.x1 - area.x0; n > 0; --n, ++cover, px += 4) {
            if (*cover == 0)
                continue;
            const int o = op == opaque ? *cover : modulate(*cover, op);
            px[0] = static_cast<uint8_t>(mix(r, px[0], o));
            px[1] = static_cast<uint8_t>(mix(g, px[1], o));
            px[2] = static_cast<uint8_t>(mix(b, px[2], o));
        }
    }
}

void SoftwareRenderer::drawText(const Font &font, int x, int y, std::string_view text, Color color) {
    if (color.opacity() == 0)
        return;
    int pen = x + origin_x_;
    for (char c : text) {
        const Glyph &glyph = font.getGlyph(static_cast<unsigned char>(c));
        blitCoverage(glyph, pen + glyph.offset_x, y + origin_y_, color);
        pen += glyph.advance;
    }
}

void SoftwareRenderer::drawTexturedRect(Rect rect, int texture_id, const RgbaImage *pixels, Color color) {
    if (!pixels || pixels->empty() || rect.empty() || color.opacity() == 0)
        return;
    const Rect dest = rect.moved(origin_x_, origin_y_);
    const Rect area = dest.intersect(clip_);
    if (area.empty())
        return;
    pixman_image_t *source = compositor_->texture(texture_id, *pixels, dest, area, color);
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, compositor_->target(frame_), 0, 0, 0, 0, area.x0,
                             area.y0, area.x1 - area.x0, area.y1 - area.y0);
}

void SoftwareRenderer::drawCursor(const Cursor &cursor, int x, int y) {
    if (!cursor.isVisible())
        return;
    beginPanel(nullptr, 0, 0, {0, 0, frame_.width, frame_.height});
    // Off the frame the pointer draws nothing; on it, x + col and y + row
    // stay near the frame's size, whatever int the position was.
    if (x <= -arrow_wide || x >= frame_.width || y <= -arrow_tall || y >= frame_.height)
        return;
    int row = 0;
    for (const char *line : arrow_rows) {
        for (int col = 0; line[col]; ++col) {
            const int shade = line[col] == 'X' ? 0 : 255;
            if ((line[col] == 'X' || line[col] == '.') && clip_.contains(x + col, y + row)) {
                uint8_t *px = frame_.at(x + col, y + row);
                px[0] = px[1] = px[2] = static_cast<uint8_t>(shade);
            }
        }
        ++row;
    }
}

} // namespace vgui
