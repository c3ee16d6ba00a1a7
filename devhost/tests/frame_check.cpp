// frame_check.cpp - comparing PNG frames with their stored copies.
#include "frame_check.h"

#include "vgui/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

namespace devhost_test {

namespace fs = std::filesystem;

namespace {

// Compares a PNG frame with its stored copy, or replaces the copy when the environment asks for an
// update. Both files are decoded to RGBA, sizes are checked first, and then pixels are compared
// while the count, bounding box and largest channel change are gathered. Only a mismatch in pixels
// leads to a difference picture, written beside the new frame.
std::optional<vgui::RgbaImage> read_png(const fs::path &path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    // libpng's simplified API needs a zeroed structure with the version set before reading begins.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return std::nullopt;
    // Set between the two read calls, this makes libpng convert any PNG to four bytes per pixel,
    // so files stored in different colour formats still compare.
    png.format = PNG_FORMAT_RGBA;
    vgui::RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// Changed pixels in red over the frame dimmed to a quarter.
vgui::RgbaImage difference_picture(const vgui::RgbaImage &made, const vgui::RgbaImage &stored) {
    // Both images must have the same size, since one loop indexes both; same_frame checks this
    // before calling.
    vgui::RgbaImage out(made.width, made.height);
    for (int y = 0; y < made.height; ++y)
        for (int x = 0; x < made.width; ++x) {
            const uint8_t *a = made.at(x, y), *b = stored.at(x, y);
            uint8_t *o = out.at(x, y);
            // All four bytes count, so a pixel that differs only in alpha also turns red. An
            // unchanged channel of 200 becomes 50.
            const bool changed = std::memcmp(a, b, 4) != 0;
            for (int c = 0; c < 3; ++c)
                o[c] = changed ? (c == 0 ? 255 : 0) : static_cast<uint8_t>(a[c] / 4);
            o[3] = 255;
        }
    return out;
}

} // namespace

bool updating_frames() {
    // Only the exact value "1" switches to storing; unset, "0" or "true" all compare.
    const char *value = std::getenv("NW_UPDATE_FRAMES");
    return value && std::strcmp(value, "1") == 0;
}

fs::path stored_frames(const char *group) { return fs::path(NW_SOURCE_DIR) / "devhost" / "tests" / "frames" / group; }

::testing::AssertionResult same_frame(const fs::path &made, const fs::path &stored) {
    // Update mode returns before any decoding, so the frame is copied as it stands.
    if (updating_frames()) {
        std::error_code error;
        fs::create_directories(stored.parent_path(), error);
        if (!fs::copy_file(made, stored, fs::copy_options::overwrite_existing, error))
            return ::testing::AssertionFailure() << "cannot store " << stored << ": " << error.message();
        return ::testing::AssertionSuccess();
    }
    std::optional<vgui::RgbaImage> a = read_png(made), b = read_png(stored);
    if (!a)
        return ::testing::AssertionFailure() << "cannot read " << made;
    if (!b)
        return ::testing::AssertionFailure() << "no stored copy " << stored << " (scripts/update-frames.sh makes it)";
    if (a->width != b->width || a->height != b->height)
        return ::testing::AssertionFailure() << made.filename() << " is " << a->width << "x" << a->height
                                             << ", its stored copy " << b->width << "x" << b->height;
    long changed = 0;
    // The box starts inside out so that the first changed pixel sets all four edges. A single
    // change at (5,7) gives (5,7)-(5,7), both corners included.
    int largest = 0, x0 = a->width, y0 = a->height, x1 = -1, y1 = -1;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x) {
            const uint8_t *p = a->at(x, y), *q = b->at(x, y);
            if (std::memcmp(p, q, 4) == 0)
                continue;
            ++changed;
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(p[c] - q[c]));
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (changed == 0)
        return ::testing::AssertionSuccess();
    fs::path diff = made;
    // Replaces the ending: "road.png" becomes "road.diff.png".
    diff.replace_extension(".diff.png");
    vgui::write_png(difference_picture(*a, *b), diff.string());
    return ::testing::AssertionFailure() << made.filename() << ": " << changed << " pixels differ from "
                                         << stored << " in (" << x0 << "," << y0 << ")-(" << x1 << "," << y1
                                         << "), largest channel change " << largest << "; see " << diff;
}

} // namespace devhost_test
