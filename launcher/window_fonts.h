// window_fonts.h - the launcher's two typefaces, or the nearest installed
// ones.
//
// The window was designed with "Arial Black" for its labels and
// "MS Sans Serif" for itself and its boxes. Where a face is missing, the
// first installed stand-in that can show Cyrillic is taken, at the same pixel
// size, with a heavy weight standing in for Arial Black's. Needs the
// application object (the font database) to exist.
#pragma once

#include <QFont>

namespace launcher {

enum class FontFace { ArialBlack, MsSansSerif };

QFont nearest_font(FontFace face, int pixel_size);

} // namespace launcher
