// bitmap_tga.cpp - reading a TGA stream into a bitmap.
#include "vgui/bitmap_tga.h"

#include "vgui/input_stream.h"
#include "vgui/tga.h"

#include <vector>

namespace vgui {

namespace {

// Drains the stream into memory, decodes it as TGA and hands the pixels to the bitmap. A null
// stream or refused data leaves the bitmap without pixels from the stream and valid_ unset.
std::vector<uint8_t> read_all(InputStream &stream) {
    std::vector<uint8_t> bytes;
    bool ok = true;
    while (bytes.size() < tga_stream_limit) {
        unsigned char c = stream.readUChar(ok);
        if (!ok)
            break;
        bytes.push_back(c);
    }
    return bytes;
}

} // namespace

BitmapTGA::BitmapTGA(InputStream *stream, bool invertAlpha) {
    if (!stream)
        return;
    TgaDetails details;
    std::optional<RgbaImage> image = decode_tga(read_all(*stream), &details);
    if (!image)
        return;
    // Without invertAlpha a file alpha of 0 becomes opacity 255. 24-bit images are already opaque,
    // and flipping them would make them invisible.
    if (!invertAlpha && details.bits_per_pixel == 32)
        for (size_t i = 3; i < image->pixels.size(); i += 4)
            image->pixels[i] = static_cast<uint8_t>(255 - image->pixels[i]);
    setPixels(std::move(*image));
    valid_ = true;
}

} // namespace vgui
