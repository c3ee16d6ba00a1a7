// png_picture.h - a mod maker's PNG picture, read with libpng into the
// toolkit's pixels (R, G, B, A with A as opacity, rows from the top).
//
// Any PNG libpng reads is taken (palette, grey, 16-bit, interlaced...), as
// eight-bit RGBA. Pitfall: a picture larger than max_side on either side is
// refused before its pixels are allocated; a UI picture is far smaller.
#pragma once

#include "vgui/rgba_image.h"

#include <optional>
#include <string>

namespace imagebake {

inline constexpr int max_picture_side = 1024;

// The picture, or nothing with `error` saying why.
std::optional<vgui::RgbaImage> read_png_picture(const std::string &path, std::string &error);

} // namespace imagebake
