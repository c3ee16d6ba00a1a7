// font_atlas.cpp - glyphs into cells, advances into the metrics row.
#include "font_atlas.h"

#include "vgui/bitmap_font_format.h"

#include <algorithm>

namespace fontbake {

namespace bf = vgui::bitmap_font;

namespace {

// The metrics row stores an advance in one byte.
constexpr int max_advance = 255;

// Finds one width that fits all glyphs: the largest of the format's minimum, each advance up to
// 255, and each glyph's right edge. A glyph with offset 2, width 9 and advance 10 needs 11.
int cell_width(const vgui::Font &font) {
    int wide = bf::min_cell_wide;
    for (int c = 0; c < bf::character_count; ++c) {
        const vgui::Glyph &g = font.getGlyph(static_cast<unsigned char>(c));
        wide = std::max({wide, std::min(g.advance, max_advance), std::max(g.offset_x, 0) + g.width});
    }
    return wide;
}

// Writes white pixels with the coverage as alpha, so the draw colour can tint the text. Both loops
// stop at the cell's edge, which keeps a glyph out of its neighbour.
void copy_glyph(const vgui::Glyph &glyph, vgui::RgbaImage &atlas, int x0, int y0, int cell_wide, int cell_tall) {
    const int shift = std::max(glyph.offset_x, 0);
    for (int y = 0; y < std::min(glyph.height, cell_tall); ++y)
        for (int x = 0; x < glyph.width && shift + x < cell_wide; ++x) {
            uint8_t *px = atlas.at(x0 + shift + x, y0 + y);
            px[0] = px[1] = px[2] = 255;
            px[3] = glyph.coverageAt(x, y);
        }
}

} // namespace

vgui::RgbaImage build_font_atlas(const vgui::Font &font) {
    const int cell_wide = cell_width(font);
    const int cell_tall = font.getTall();
    vgui::RgbaImage atlas(bf::grid_columns * cell_wide, bf::metrics_rows + bf::grid_rows * cell_tall);
    for (int c = 0; c < bf::character_count; ++c) {
        const vgui::Glyph &glyph = font.getGlyph(static_cast<unsigned char>(c));
        uint8_t *metric = atlas.at(c, 0);
        // A negative advance becomes 0 and one above 255 becomes 255; the cell is wide enough not
        // to lower any other.
        metric[0] = static_cast<uint8_t>(std::clamp(glyph.advance, 0, std::min(cell_wide, max_advance)));
        metric[3] = 255;
        // Cells run left to right, then down, below the metrics row.
        copy_glyph(glyph, atlas, cell_wide * (c % bf::grid_columns),
                   bf::metrics_rows + cell_tall * (c / bf::grid_columns), cell_wide, cell_tall);
    }
    return atlas;
}

} // namespace fontbake
