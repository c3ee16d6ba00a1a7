// bitmap_font.cpp - cutting a bitmap font image into its 256 glyphs.
#include "bitmap_font.h"

#include "vgui/bitmap_font_format.h"
#include "vgui/tga.h"

namespace vgui {

namespace bf = bitmap_font;

namespace {

bool has_font_layout(const RgbaImage &image) {
    return image.width % bf::grid_columns == 0 && image.width / bf::grid_columns >= bf::min_cell_wide &&
           image.height > bf::metrics_rows && (image.height - bf::metrics_rows) % bf::grid_rows == 0;
}

// Columns up to the last one with any coverage: blank columns at a cell's
// right (most of a narrow glyph's cell) are not stored.
int inked_width(const RgbaImage &image, int x0, int y0, int cell_wide, int cell_tall) {
    for (int x = cell_wide; x > 0; --x)
        for (int y = 0; y < cell_tall; ++y)
            if (image.at(x0 + x - 1, y0 + y)[3] != 0)
                return x;
    return 0;
}

Glyph cut_glyph(const RgbaImage &image, int c, int cell_wide, int cell_tall) {
    const int x0 = cell_wide * (c % bf::grid_columns);
    const int y0 = bf::metrics_rows + cell_tall * (c / bf::grid_columns);
    Glyph glyph;
    glyph.advance = image.at(c, 0)[0];
    glyph.width = inked_width(image, x0, y0, cell_wide, cell_tall);
    glyph.height = glyph.width > 0 ? cell_tall : 0;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = image.at(x0 + x, y0 + y)[3];
    return glyph;
}

} // namespace

std::unique_ptr<GlyphSet> read_bitmap_font(std::span<const uint8_t> data) {
    std::optional<RgbaImage> image = decode_tga(data);
    if (!image || !has_font_layout(*image))
        return nullptr;
    const int cell_wide = image->width / bf::grid_columns;
    const int cell_tall = (image->height - bf::metrics_rows) / bf::grid_rows;
    for (int c = 0; c < bf::character_count; ++c)
        if (image->at(c, 0)[0] > cell_wide)
            return nullptr; // an advance wider than its cell is not this layout
    auto set = std::make_unique<GlyphSet>();
    set->tall = cell_tall;
    for (int c = 0; c < bf::character_count; ++c)
        set->glyphs[static_cast<size_t>(c)] = cut_glyph(*image, c, cell_wide, cell_tall);
    return set;
}

} // namespace vgui
