// make_launcher_art.cpp - paints the launcher's pictures at build time: the
// 361 x 432 background (a night sky over dark hills, a moon, and a shaded
// panel behind the option list so the white captions stay readable) and the
// 64 x 64 application icon. The file name's ending picks the format: ".jpg"
// for the Qt program's resources, ".bmp" (24-bit) and ".ico" (32-bit) for
// the Windows program's, which the resource compiler takes as they are.
//
// Usage: make_launcher_art <background.jpg|.bmp> <icon.jpg|.ico>
// Deterministic: the same pictures on every build.
#include <cstddef>
#include <cstdio>
// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr int background_width = 361;
constexpr int background_height = 432;
constexpr int icon_size = 64;
// JPEG quality: high enough that the gradients do not band.
constexpr int jpeg_quality = 92;

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Raster {
public:
    Raster(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height) {}

    int width() const { return width_; }
    int height() const { return height_; }

    void blend(int x, int y, Colour colour, double alpha) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0)
            return;
        Colour &pixel = pixels_[std::size_t(y) * width_ + x];
        pixel = mix(pixel, colour, std::min(alpha, 1.0));
    }

    bool write_jpeg(const char *path) const;
    bool write_bmp(const char *path) const;
    bool write_ico(const char *path) const;
    // By the ending of `path`.
    bool write(const char *path) const;

private:
    // Bottom-up rows of blue, green, red (and alpha) bytes, each row padded
    // to whole 32-bit words, as Windows bitmaps are stored.
    std::vector<std::uint8_t> windows_rows(int bytes_per_pixel) const;

    int width_, height_;
    std::vector<Colour> pixels_;
};

std::uint8_t to_byte(double channel) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(channel), 0L, 255L));
}

bool Raster::write_jpeg(const char *path) const {
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, jpeg_quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width_) * 3);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Colour &pixel = pixels_[std::size_t(y) * width_ + x];
            row[std::size_t(x) * 3] = to_byte(pixel.r);
            row[std::size_t(x) * 3 + 1] = to_byte(pixel.g);
            row[std::size_t(x) * 3 + 2] = to_byte(pixel.b);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// Little-endian fields of the Windows picture headers.
void put16(std::vector<std::uint8_t> &out, unsigned value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t value) {
    put16(out, value & 0xffffu);
    put16(out, value >> 16);
}

// BITMAPINFOHEADER: 40 bytes, uncompressed.
constexpr unsigned info_header_size = 40;
void put_info_header(std::vector<std::uint8_t> &out, int width, int height, int bits, std::size_t image_size) {
    put32(out, info_header_size);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, unsigned(bits));
    put32(out, 0);
    put32(out, std::uint32_t(image_size));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
}

bool write_bytes(const char *path, const std::vector<std::uint8_t> &bytes) {
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::vector<std::uint8_t> Raster::windows_rows(int bytes_per_pixel) const {
    std::vector<std::uint8_t> rows;
    for (int y = height_ - 1; y >= 0; --y) {
        std::size_t start = rows.size();
        for (int x = 0; x < width_; ++x) {
            const Colour &pixel = pixels_[std::size_t(y) * width_ + x];
            rows.push_back(to_byte(pixel.b));
            rows.push_back(to_byte(pixel.g));
            rows.push_back(to_byte(pixel.r));
            if (bytes_per_pixel == 4)
                rows.push_back(255);
        }
        while ((rows.size() - start) % 4 != 0)
            rows.push_back(0);
    }
    return rows;
}

bool Raster::write_bmp(const char *path) const {
    constexpr unsigned file_header_size = 14;
    std::vector<std::uint8_t> rows = windows_rows(3);
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, std::uint32_t(file_header_size + info_header_size + rows.size()));
    put32(out, 0);
    put32(out, file_header_size + info_header_size);
    put_info_header(out, width_, height_, 24, rows.size());
    out.insert(out.end(), rows.begin(), rows.end());
    return write_bytes(path, out);
}

// One 32-bit image; its header gives twice the height because the opaque
// AND mask (one bit a pixel, rows padded to 32 bits) follows the colours.
bool Raster::write_ico(const char *path) const {
    constexpr unsigned directory_size = 6 + 16;
    std::vector<std::uint8_t> rows = windows_rows(4);
    const std::size_t mask_size = std::size_t((width_ + 31) / 32 * 4) * height_;
    const std::size_t image_size = info_header_size + rows.size() + mask_size;
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, 1); // one image
    out.push_back(std::uint8_t(width_ % 256));
    out.push_back(std::uint8_t(height_ % 256));
    out.push_back(0);
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, std::uint32_t(image_size));
    put32(out, directory_size);
    put_info_header(out, width_, height_ * 2, 32, rows.size() + mask_size);
    out.insert(out.end(), rows.begin(), rows.end());
    out.insert(out.end(), mask_size, 0);
    return write_bytes(path, out);
}

bool Raster::write(const char *path) const {
    std::string_view name(path);
    if (name.ends_with(".bmp"))
        return write_bmp(path);
    if (name.ends_with(".ico"))
        return write_ico(path);
    return write_jpeg(path);
}

void sky(Raster &image, Colour top, Colour bottom) {
    for (int y = 0; y < image.height(); ++y) {
        Colour c = mix(top, bottom, double(y) / (image.height() - 1));
        for (int x = 0; x < image.width(); ++x)
            image.blend(x, y, c, 1.0);
    }
}

// A disc with a soft edge, and a faint halo out to `glow` times its radius.
void disc(Raster &image, double cx, double cy, double radius, Colour colour, double glow) {
    int reach = static_cast<int>(radius * glow) + 2;
    for (int y = int(cy) - reach; y <= int(cy) + reach; ++y) {
        for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
            double d = std::hypot(x - cx, y - cy);
            double body = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            double halo = glow > 1 ? 0.35 * std::max(0.0, 1 - d / (radius * glow)) : 0.0;
            image.blend(x, y, colour, std::max(body, halo * halo));
        }
    }
}

struct Area {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Where the window puts text over the sky: a star there would read as a
// stray mark on a letter.
const Area text_areas[] = {
    {76, 4, 296, 32},  // title
    {4, 38, 152, 62},  // quality heading
    {8, 118, 196, 142}, // options heading
};

bool under_text(int x, int y) {
    for (const Area &area : text_areas)
        if (area.contains(x, y))
            return true;
    return false;
}

// Stars from a fixed linear congruential sequence, so builds agree.
void stars(Raster &image, int count, int lowest_row) {
    std::uint32_t seed = 0x4e57u; // any fixed value
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < count; ++i) {
        int x = int(next() % unsigned(image.width()));
        int y = int(next() % unsigned(lowest_row));
        double brightness = 0.35 + (next() % 65) / 100.0;
        if (under_text(x, y))
            continue;
        image.blend(x, y, {235, 240, 255}, brightness);
        if (brightness > 0.9)
            disc(image, x, y, 0.9, {235, 240, 255}, 3.0);
    }
}

// Rolling hills: everything below a sum of sines.
void hills(Raster &image, double base, double amplitude, double phase, Colour colour) {
    for (int x = 0; x < image.width(); ++x) {
        double ridge = base + amplitude * (std::sin(x * 0.021 + phase) + 0.5 * std::sin(x * 0.057 + 2 * phase));
        for (int y = 0; y < image.height(); ++y)
            image.blend(x, y, colour, std::clamp(y - ridge + 0.5, 0.0, 1.0));
    }
}

void shaded_box(Raster &image, int left, int top, int right, int bottom, Colour colour, double alpha) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            image.blend(x, y, colour, alpha);
}

void frame(Raster &image, int left, int top, int right, int bottom, Colour colour, double alpha) {
    for (int x = left; x < right; ++x) {
        image.blend(x, top, colour, alpha);
        image.blend(x, bottom - 1, colour, alpha);
    }
    for (int y = top + 1; y < bottom - 1; ++y) {
        image.blend(left, y, colour, alpha);
        image.blend(right - 1, y, colour, alpha);
    }
}

Raster background() {
    Raster image(background_width, background_height);
    sky(image, {8, 12, 34}, {34, 58, 78});
    stars(image, 120, 142);
    disc(image, 318, 52, 20, {246, 238, 200}, 3.2);
    disc(image, 326, 46, 17, {14, 20, 44}, 1.0); // the shadow that makes a crescent
    hills(image, 330, 14, 0.4, {20, 34, 44});
    hills(image, 372, 10, 2.1, {10, 18, 24});
    // Behind the level box, and behind the option list.
    shaded_box(image, 6, 62, 210, 102, {0, 0, 0}, 0.35);
    shaded_box(image, 6, 142, 355, 396, {0, 0, 0}, 0.42);
    frame(image, 6, 142, 355, 396, {0, 255, 255}, 0.25);
    frame(image, 6, 62, 210, 102, {0, 255, 255}, 0.25);
    // A thin rule under the title.
    shaded_box(image, 40, 34, 321, 35, {0, 255, 255}, 0.45);
    return image;
}

Raster icon() {
    Raster image(icon_size, icon_size);
    sky(image, {8, 12, 34}, {30, 52, 74});
    disc(image, 32, 32, 22, {246, 238, 200}, 1.3);
    disc(image, 41, 25, 19, {10, 15, 38}, 1.0);
    hills(image, 52, 3, 0.7, {10, 18, 24});
    return image;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <background.jpg|.bmp> <icon.jpg|.ico>\n", argv[0]);
        return 2;
    }
    if (!background().write(argv[1]) || !icon().write(argv[2])) {
        std::fprintf(stderr, "make_launcher_art: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
