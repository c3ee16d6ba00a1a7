// png_writer.h - writing a frame to a PNG file.
#pragma once

#include "vgui/rgba_image.h"
#include "vgui/vgui_api.h"

#include <string>

namespace vgui {

// Writes the image as an 8-bit PNG, RGB when every pixel is opaque and RGBA
// otherwise, compressed for speed rather than size (screenshots). On failure
// returns false and, when `error` is given, says why; a partly written file
// is removed. Each calling thread keeps its compressor and buffers the size
// of the largest picture it wrote, for the next frame.
VGUI_API bool write_png(const RgbaImage &image, const std::string &path, std::string *error = nullptr);

} // namespace vgui
