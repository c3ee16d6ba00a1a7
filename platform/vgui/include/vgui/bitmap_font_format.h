// bitmap_font_format.h - the layout of a bitmap font image.
//
// A bitmap font is one TGA image (32-bit, uncompressed or run-length, either
// origin), read top row first:
//
//   row 0               the metrics row: pixel n (n = 0..255) holds in its red
//                       byte the advance width of character n in pixels, at
//                       most the cell width; its other bytes are reserved
//                       (write 0, 0, 255).
//   rows 1 .. 16*cell_tall
//                       a 16 x 16 grid of cells, one per character: character
//                       n has the cell in column n % 16 and row n / 16, whose
//                       top-left pixel is (cell_wide * (n % 16),
//                       1 + cell_tall * (n / 16)).
//
// So the image is 16 * cell_wide pixels wide and 1 + 16 * cell_tall tall,
// and cell_wide is at least 16 so that the metrics row fits. A glyph is drawn
// from its cell's left edge, the cell's top row on the text line's top. The
// A byte of each cell pixel is the glyph's coverage; R, G and B are not read
// (write white), because text takes its colour from the text colour. The
// font's height is cell_tall.
// Characters are Windows-1251 bytes.
#pragma once

namespace vgui::bitmap_font {

inline constexpr int grid_columns = 16;
inline constexpr int grid_rows = 16;
inline constexpr int metrics_rows = 1;
inline constexpr int character_count = grid_columns * grid_rows;
inline constexpr int min_cell_wide = character_count / grid_columns;

} // namespace vgui::bitmap_font
