// bitmap_tga.h - a bitmap read from TGA data in a stream.
//
// The stream is read from its current position, one byte at a time until a
// read fails (or until tga_stream_limit bytes), then decoded (vgui/tga.h).
// Undecodable data gives an empty bitmap (0 x 0), which paints nothing.
//
// invertAlpha = true reads the file's alpha channel as opacity, the usual TGA
// meaning, turning it into the toolkit's transparency; false reads it as
// transparency already. 24-bit images are opaque either way.
#pragma once

#include "vgui/bitmap.h"
#include "vgui/vgui_api.h"

#include <cstddef>

namespace vgui {

class InputStream;

// Largest TGA stream read (64 MiB): more than any image the UI needs.
inline constexpr size_t tga_stream_limit = size_t{64} * 1024 * 1024;

class VGUI_API BitmapTGA : public Bitmap {
public:
    BitmapTGA(InputStream *stream, bool invertAlpha);
    bool isValid() const { return valid_; }

private:
    bool valid_ = false;
};

} // namespace vgui
