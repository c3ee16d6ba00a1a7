// png_writer.cpp - PNG output through libpng, with settings for screenshots.
//
// Frames are written often (a tour writes one every few frames) and looked at
// rather than archived, so speed comes first: zlib's fastest level with run
// length matching suits flat UI areas, one fixed filter spares libpng trying
// five per row, and an opaque frame is stored as RGB. libpng reports errors
// by longjmp; only plain C state lives between the setjmp and the calls that
// may jump.
#include "vgui/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace vgui {

namespace {

constexpr int screenshot_level = 1;           // zlib's fastest compression
constexpr int screenshot_filter = PNG_FILTER_UP; // rows of a UI repeat the row above

struct ErrorState {
    char message[256];
};

void on_error(png_structp png, png_const_charp message) {
    auto *state = static_cast<ErrorState *>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "libpng error");
    longjmp(png_jmpbuf(png), 1);
}

void on_warning(png_structp, png_const_charp) {}

bool is_opaque(const RgbaImage &image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255)
            return false;
    return true;
}

// Everything between setjmp and the end: no C++ objects with destructors.
bool encode(FILE *file, const RgbaImage &image, bool opaque, ErrorState &state) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
    if (!png) {
        std::snprintf(state.message, sizeof state.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!info)
            std::snprintf(state.message, sizeof state.message, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, screenshot_level);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, screenshot_filter);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // the rows' fourth byte is dropped
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.at(0, y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool write_png(const RgbaImage &image, const std::string &path, std::string *error) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error)
            *error = "empty or inconsistent image";
        return false;
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error)
            *error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    ErrorState state{};
    bool ok = encode(file, image, is_opaque(image), state);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        std::snprintf(state.message, sizeof state.message, "cannot finish writing");
    }
    if (!ok) {
        if (error)
            *error = state.message;
        std::remove(path.c_str());
    }
    return ok;
}

} // namespace vgui
