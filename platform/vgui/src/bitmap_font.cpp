// bitmap_font.cpp - cutting a bitmap font image into its 256 glyphs.
#include "bitmap_font.h"

#include "vgui/bitmap_font_format.h"
#include "vgui/tga.h"

#include <algorithm>

namespace vgui {

namespace bf = bitmap_font;

namespace {

bool has_font_layout(const RgbaImage &image) {
    return image.width % bf::grid_columns == 0 && image.width / bf::grid_columns >= bf::min_cell_wide &&
           image.height > bf::metrics_rows && (image.height - bf::metrics_rows) % bf::grid_rows == 0;
}

Glyph cut_glyph(const RgbaImage &image, int c, int cell_wide, int cell_tall) {
    Glyph glyph;
    glyph.advance = image.at(c, 0)[0];
    glyph.image = RgbaImage(cell_wide, cell_tall);
    int x0 = cell_wide * (c % bf::grid_columns);
    int y0 = bf::metrics_rows + cell_tall * (c / bf::grid_columns);
    for (int y = 0; y < cell_tall; ++y)
        std::copy_n(image.at(x0, y0 + y), cell_wide * 4, glyph.image.at(0, y));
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
