// vgui_bench.cpp - the toolkit's drawing at the pixel level, its fonts and
// its PNG frames, each against the plainest way to do the same work, run side
// by side in short blocks (side_by_side.h):
//
//   fill        an opaque 640x480 fillRect / a 32-bit store loop over the frame
//   box         a translucent fillRect of a message box's size / the same
//               source-over through pixman (its SSE2 path), as it was drawn
//   glyph       drawing one glyph of the 640 normal font / a blend loop that
//               clips once (the same arithmetic, inlined in this program)
//   glyph_pixman one pixman composite through the glyph's mask / the same
//               loop: why text does not go through pixman
//   font        one system font made / one bitmap font read from its TGA
//   png         a frame written with the screenshot settings / the same frame
//               through libpng's defaults as RGBA (how frames were written)
//
// The toolkit is linked as its shared library, as the host and the plug-in
// use it.
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include "vgui/font.h"
#include "vgui/png_writer.h"
#include "vgui/software_renderer.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int frame_w = 640, frame_h = 480;

std::vector<char> read_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<char> &normal_font_data() {
    static const std::vector<char> data =
        read_file(std::filesystem::path(NW_SOURCE_DIR) / "sample/gfx/vgui/fonts/640_NormalFont.tga");
    return data;
}

vgui::Font &normal_font() {
    static vgui::Font font("NormalFont", normal_font_data().data(), static_cast<int>(normal_font_data().size()), 0,
                           0, 0, 0, false, false, false, false);
    return font;
}

// ---- fills

void BM_OpaqueFill(benchmark::State &state) {
    vgui::SoftwareRenderer renderer(frame_w, frame_h);
    std::vector<uint32_t> plain(static_cast<size_t>(frame_w) * frame_h);
    uint32_t word = 0xff102030;
    bench_ratio::side_by_side(
        state,
        bench_ratio::side{4, [&] { renderer.fillRect({0, 0, frame_w, frame_h}, vgui::Color(48, 32, 16, 0)); }},
        bench_ratio::side{4, [&] {
                              for (uint32_t &p : plain)
                                  p = word;
                              benchmark::DoNotOptimize(plain.data());
                              benchmark::ClobberMemory();
                          }});
}
BENCHMARK(BM_OpaqueFill);

void BM_TranslucentFill(benchmark::State &state) {
    vgui::SoftwareRenderer renderer(frame_w, frame_h);
    std::vector<uint32_t> plain(static_cast<size_t>(frame_w) * frame_h);
    bench_ratio::side_by_side(
        state,
        bench_ratio::side{4, [&] { renderer.fillRect({0, 0, frame_w, frame_h}, vgui::Color(48, 32, 16, 100)); }},
        bench_ratio::side{4, [&] {
                              std::fill(plain.begin(), plain.end(), 0xff102030u);
                              benchmark::DoNotOptimize(plain.data());
                              benchmark::ClobberMemory();
                          }});
}
BENCHMARK(BM_TranslucentFill);

// A message box's background at 640x480 (280 x 130 pixels, edges not whole
// registers) against pixman's fast path for a solid colour over a8r8g8b8.
void BM_TranslucentBox(benchmark::State &state) {
    constexpr vgui::Rect box{181, 175, 461, 305};
    vgui::SoftwareRenderer renderer(frame_w, frame_h);
    std::vector<uint32_t> plain(static_cast<size_t>(frame_w) * frame_h, 0xff102030u);
    pixman_image_t *target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, frame_w, frame_h, plain.data(), frame_w * 4);
    pixman_color_t colour{0x1d1d, 0x1313, 0x0a0a, 0x9b9b}; // (48, 32, 16) at opacity 155, premultiplied
    pixman_image_t *solid = pixman_image_create_solid_fill(&colour);
    bench_ratio::side_by_side(
        state, bench_ratio::side{16, [&] { renderer.fillRect(box, vgui::Color(48, 32, 16, 100)); }},
        bench_ratio::side{16, [&] {
                              pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, target, 0, 0, 0, 0, box.x0,
                                                       box.y0, box.x1 - box.x0, box.y1 - box.y0);
                              benchmark::ClobberMemory();
                          }});
    pixman_image_unref(solid);
    pixman_image_unref(target);
}
BENCHMARK(BM_TranslucentBox);

// ---- glyphs

// The reference: clip the glyph's box once, then blend its coverage with the
// toolkit's arithmetic, everything inlined.
struct ClipOnceBlend {
    vgui::RgbaImage frame{frame_w, frame_h};
    vgui::Rect clip{0, 0, frame_w, frame_h};

    void draw(const vgui::Glyph &glyph, int x, int y, int r, int g, int b, int opacity) {
        const vgui::Rect area = vgui::Rect{x, y, x + glyph.width, y + glyph.height}.intersect(clip);
        for (int py = area.y0; py < area.y1; ++py) {
            const uint8_t *cover = &glyph.coverage[static_cast<size_t>(py - y) * glyph.width + (area.x0 - x)];
            uint8_t *px = frame.at(area.x0, py);
            for (int n = area.x1 - area.x0; n > 0; --n, ++cover, px += 4) {
                const int o = (*cover * opacity + 127) / 255;
                if (o == 0)
                    continue;
                px[0] = static_cast<uint8_t>((r * o + px[0] * (255 - o) + 127) / 255);
                px[1] = static_cast<uint8_t>((g * o + px[1] * (255 - o) + 127) / 255);
                px[2] = static_cast<uint8_t>((b * o + px[2] * (255 - o) + 127) / 255);
            }
        }
    }
};

constexpr int glyphs_per_block = 256;
constexpr unsigned char glyph_char = 'W';

void BM_Glyph(benchmark::State &state) {
    vgui::Font &font = normal_font();
    vgui::SoftwareRenderer renderer(frame_w, frame_h);
    ClipOnceBlend reference;
    const vgui::Glyph &glyph = font.getGlyph(glyph_char);
    const char text[] = {static_cast<char>(glyph_char)};
    int i = 0, j = 0;
    bench_ratio::side_by_side(state, bench_ratio::side{glyphs_per_block, [&] {
                                                           renderer.drawText(font, (i++ % 600), 100, {text, 1},
                                                                             vgui::Color(255, 220, 0, 0));
                                                       }},
                              bench_ratio::side{glyphs_per_block, [&] {
                                                    reference.draw(glyph, (j++ % 600), 100, 255, 220, 0, 255);
                                                    benchmark::ClobberMemory();
                                                }});
}
BENCHMARK(BM_Glyph);

// One pixman call per glyph: a solid colour through the glyph's A8 mask.
void BM_GlyphThroughPixman(benchmark::State &state) {
    const vgui::Glyph &glyph = normal_font().getGlyph(glyph_char);
    const int stride = (glyph.width + 3) & ~3; // pixman rows are whole 32-bit words
    std::vector<uint32_t> mask_bits(static_cast<size_t>(stride / 4) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        std::memcpy(reinterpret_cast<uint8_t *>(mask_bits.data()) + y * stride, &glyph.coverage[y * glyph.width],
                    glyph.width);
    pixman_image_t *mask = pixman_image_create_bits(PIXMAN_a8, glyph.width, glyph.height, mask_bits.data(), stride);
    vgui::RgbaImage frame(frame_w, frame_h);
    pixman_image_t *target = pixman_image_create_bits(
        PIXMAN_a8b8g8r8, frame_w, frame_h, reinterpret_cast<uint32_t *>(frame.pixels.data()), frame_w * 4);
    pixman_color_t colour{0xffff, 0xdcdc, 0, 0xffff};
    pixman_image_t *solid = pixman_image_create_solid_fill(&colour);
    ClipOnceBlend reference;
    int i = 0, j = 0;
    bench_ratio::side_by_side(state, bench_ratio::side{glyphs_per_block, [&] {
                                                           pixman_image_composite32(
                                                               PIXMAN_OP_OVER, solid, mask, target, 0, 0, 0, 0,
                                                               i++ % 600, 100, glyph.width, glyph.height);
                                                       }},
                              bench_ratio::side{glyphs_per_block, [&] {
                                                    reference.draw(glyph, (j++ % 600), 100, 255, 220, 0, 255);
                                                    benchmark::ClobberMemory();
                                                }});
    pixman_image_unref(solid);
    pixman_image_unref(target);
    pixman_image_unref(mask);
}
BENCHMARK(BM_GlyphThroughPixman);

// ---- fonts

void BM_SystemFont(benchmark::State &state) {
    const std::vector<char> &data = normal_font_data();
    bench_ratio::side_by_side(
        state, bench_ratio::side{1, [] {
                                     vgui::Font font("Arial", 20, 0, 0, 400, false, false, false, false);
                                     benchmark::DoNotOptimize(font.getTall());
                                 }},
        bench_ratio::side{1, [&] {
                              vgui::Font font("NormalFont", data.data(), static_cast<int>(data.size()), 0, 0, 0, 0,
                                              false, false, false, false);
                              benchmark::DoNotOptimize(font.getTall());
                          }});
}
BENCHMARK(BM_SystemFont);

// ---- PNG frames

// A frame like the dev host's: a gradient sky and floor under a few panels
// and some text.
vgui::SoftwareRenderer &sample_frame() {
    static vgui::SoftwareRenderer *renderer = [] {
        auto *made = new vgui::SoftwareRenderer(frame_w, frame_h);
        vgui::SoftwareRenderer &r = *made;
        r.clear(vgui::Color(0, 0, 0, 0));
        for (int y = 0; y < frame_h; ++y)
            r.fillRect({0, y, frame_w, y + 1}, vgui::Color(40 + y / 6, 70 + y / 5, 130 + y / 8, 0));
        for (int i = 0; i < 6; ++i)
            r.fillRect({20 + 100 * i, 400, 100 + 100 * i, 460}, vgui::Color(0, 0, 0, 120));
        for (int i = 0; i < 10; ++i)
            r.drawText(normal_font(), 30, 20 + 16 * i, "The quick brown fox jumps over the lazy dog 0123456789",
                       vgui::Color(255, 220, 0, 0));
        return made;
    }();
    return *renderer;
}

bool write_png_defaults(const vgui::RgbaImage &image, const std::string &path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
    png_image_free(&png);
    return ok != 0;
}

void BM_PngFrame(benchmark::State &state) {
    const vgui::RgbaImage &frame = sample_frame().frame();
    const std::string fast = (std::filesystem::temp_directory_path() / "bench_vgui_fast.png").string();
    const std::string plain = (std::filesystem::temp_directory_path() / "bench_vgui_plain.png").string();
    bench_ratio::side_by_side(state, bench_ratio::side{1, [&] { benchmark::DoNotOptimize(vgui::write_png(frame, fast)); }},
                              bench_ratio::side{1, [&] { benchmark::DoNotOptimize(write_png_defaults(frame, plain)); }});
    state.counters["fast_bytes"] = static_cast<double>(std::filesystem::file_size(fast));
    state.counters["plain_bytes"] = static_cast<double>(std::filesystem::file_size(plain));
    std::filesystem::remove(fast);
    std::filesystem::remove(plain);
}
BENCHMARK(BM_PngFrame);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(
        argc, argv,
        {{"opaque 640x480 fillRect / 32-bit store loop", "BM_OpaqueFill"},
         {"translucent 640x480 fillRect / 32-bit store loop", "BM_TranslucentFill"},
         {"translucent box fillRect / pixman source-over", "BM_TranslucentBox"},
         {"one glyph drawText / clip-once blend loop", "BM_Glyph"},
         {"one glyph through pixman / clip-once blend loop", "BM_GlyphThroughPixman"},
         {"system font made / bitmap font read", "BM_SystemFont"},
         {"PNG frame, screenshot settings / libpng defaults RGBA", "BM_PngFrame"}},
        "ratios (toolkit / alternative, CPU time; median of the runs [lowest, highest]):");
}
