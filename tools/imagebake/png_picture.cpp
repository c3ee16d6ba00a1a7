// png_picture.cpp - libpng's simplified reader, bounded before it allocates.
#include "png_picture.h"

#include <png.h>

#include <cstring>

namespace imagebake {

// Works in two steps: the first reads the header for the size, the second decodes into an image
// allocated only once both sides are within the limit.
std::optional<vgui::RgbaImage> read_png_picture(const std::string &path, std::string &error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message[0] ? png.message : "not a PNG file";
        png_image_free(&png);
        return std::nullopt;
    }
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(max_picture_side) ||
        png.height > static_cast<png_uint_32>(max_picture_side)) {
        error = "the picture is " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                " pixels; at most " + std::to_string(max_picture_side) + " a side";
        // The header was read successfully, so libpng still holds its reading state, which this
        // early return has to release.
        png_image_free(&png);
        return std::nullopt;
    }
    // Must come after the first step, which fills in the file's own format, and before the second,
    // which converts to this one.
    png.format = PNG_FORMAT_RGBA;
    vgui::RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = png.message[0] ? png.message : "the PNG data is damaged";
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace imagebake
