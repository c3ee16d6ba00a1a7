// png_writer.cpp - PNG output through libpng's simplified API, which reports
// errors by return value instead of longjmp.
#include "vgui/png_writer.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace vgui {

bool write_png(const RgbaImage &image, const std::string &path, std::string *error) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error)
            *error = "empty or inconsistent image";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    int ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
    if (!ok) {
        if (error)
            *error = png.message;
        std::remove(path.c_str());
    }
    png_image_free(&png);
    return ok != 0;
}

} // namespace vgui
