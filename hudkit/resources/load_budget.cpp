// load_budget.cpp - what is left of one level's budget of decoded UI data.
#include "resources/load_budget.h"

#include "interface/host_calls.h"

#include "vgui/tga.h"

namespace hudkit {

namespace {

// TGA header: width and height as little-endian 16-bit numbers.
constexpr int tga_header_size = 18;
constexpr int tga_width_at = 12;
constexpr int tga_height_at = 14;

uint64_t pixels_taken = 0;
size_t entries_taken = 0;

uint64_t read_u16(const unsigned char *p) { return uint64_t(p[0]) | uint64_t(p[1]) << 8; }

} // namespace

void reset_load_budget() {
    pixels_taken = 0;
    entries_taken = 0;
}

uint64_t tga_declared_pixels(const void *data, int length) {
    if (!data || length < tga_header_size)
        return 0;
    const auto *bytes = static_cast<const unsigned char *>(data);
    const uint64_t pixels = read_u16(bytes + tga_width_at) * read_u16(bytes + tga_height_at);
    // The toolkit refuses a larger image from its header alone, at no cost.
    return pixels <= vgui::tga_max_pixels ? pixels : 0;
}

bool fits_pixels(uint64_t pixels) { return pixels <= level_pixel_budget - pixels_taken; }

void report_pixels_over(const char *path, uint64_t pixels) {
    con_printf("HUDKIT: \"%s\" (%llu pixels) is past the %llu pixels one level's UI may load\n", path,
               static_cast<unsigned long long>(pixels), static_cast<unsigned long long>(level_pixel_budget));
}

void take_pixels(uint64_t pixels) {
    pixels_taken = pixels < level_pixel_budget - pixels_taken ? pixels_taken + pixels : level_pixel_budget;
}

size_t package_entries_left() { return level_package_entry_budget - entries_taken; }

void report_entries_over(const char *package) {
    // %u, not %zu: a Windows compiler checks printf formats against the
    // system C library's, which has no size_t conversion.
    con_printf("HUDKIT: package \"%s\" is past the %u entries one level's UI may load\n", package,
               static_cast<unsigned>(level_package_entry_budget));
}

void take_package_entries(size_t entries) {
    entries_taken = entries < package_entries_left() ? entries_taken + entries : level_package_entry_budget;
}

} // namespace hudkit
