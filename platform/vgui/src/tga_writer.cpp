// tga_writer.cpp - 32-bit top-left TGA output, plain or run-length encoded.
#include "vgui/tga.h"

#include <cstring>

namespace vgui {

namespace {

constexpr uint8_t descriptor_top_origin_8_alpha_bits = 0x28;
constexpr size_t max_packet_pixels = 128;

// Low byte first, the order le16 in the reader expects: 258 is written as 2, 1.
void put_le16(std::vector<uint8_t> &out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

void put_pixel(std::vector<uint8_t> &out, const uint8_t *rgba) {
    out.insert(out.end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
}

bool same_pixel(const uint8_t *a, const uint8_t *b) { return std::memcmp(a, b, 4) == 0; }

// Run-length packets never cross a row, which keeps old readers happy.
void put_row_run_length(std::vector<uint8_t> &out, const uint8_t *row, size_t width) {
    size_t i = 0;
    while (i < width) {
        size_t run = 1;
        // Each pixel is compared with the first of the run; the width test comes first so that
        // nothing past the row is read.
        while (i + run < width && run < max_packet_pixels && same_pixel(row + (i + run) * 4, row + i * 4))
            ++run;
        if (run > 1) {
            // The top bit marks a repeat and the rest holds the length less one, so 5 equal pixels
            // give 0x84 and a single stored pixel.
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            put_pixel(out, row + i * 4);
            i += run;
            continue;
        }
        // Pixel i is already known to differ from its successor or to be the last, so it belongs
        // to the literal. The literal then grows until the next pixel starts a run: the row A B C
        // C C gives a literal of 2 and a run of 3.
        size_t literal = 1;
        while (i + literal < width && literal < max_packet_pixels &&
               !(i + literal + 1 < width && same_pixel(row + (i + literal) * 4, row + (i + literal + 1) * 4)))
            ++literal;
        out.push_back(static_cast<uint8_t>(literal - 1));
        for (size_t k = 0; k < literal; ++k)
            put_pixel(out, row + (i + k) * 4);
        i += literal;
    }
}

} // namespace

std::vector<uint8_t> encode_tga(const RgbaImage &image, TgaEncoding encoding) {
    std::vector<uint8_t> out;
    const bool rle = encoding == TgaEncoding::run_length;
    // These twelve bytes fill the header up to offset 12, where the reader looks for the width;
    // only the image type at offset 2 is not zero.
    out.insert(out.end(), {0, 0, static_cast<uint8_t>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put_le16(out, image.width);
    put_le16(out, image.height);
    out.push_back(32);
    out.push_back(descriptor_top_origin_8_alpha_bits);
    // Rows go out from the top down, matching the top-origin bit in the descriptor, so decode_tga
    // does not flip them.
    for (int y = 0; y < image.height; ++y) {
        const uint8_t *row = image.at(0, y);
        if (rle) {
            put_row_run_length(out, row, static_cast<size_t>(image.width));
            continue;
        }
        for (int x = 0; x < image.width; ++x)
            put_pixel(out, row + x * 4);
    }
    return out;
}

} // namespace vgui
