// tga_fuzzer.cpp - libFuzzer target for the toolkit's TGA reader and the
// bitmap font reader built on it. Any input must be decoded or refused,
// never read past its end; a decoded image and every glyph's coverage mask
// must be consistent.
#include "bitmap_font.h"
#include "vgui/tga.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::span<const uint8_t> input(data, size);
    std::optional<vgui::RgbaImage> image = vgui::decode_tga(input);
    if (image && image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4)
        std::abort();
    if (std::unique_ptr<vgui::GlyphSet> font = vgui::read_bitmap_font(input))
        for (const vgui::Glyph &glyph : font->glyphs)
            if (glyph.coverage.size() != static_cast<size_t>(glyph.width) * glyph.height || glyph.height > font->tall)
                std::abort();
    return 0;
}
