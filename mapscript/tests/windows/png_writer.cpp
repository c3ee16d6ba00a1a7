// png_writer.cpp - PNG signature, IHDR, one IDAT of stored blocks, IEND.
#include "png_writer.h"

#include <fstream>

namespace {

// The largest payload of one stored deflate block.
constexpr std::size_t stored_block_max = 65535;

// Works bit by bit without a table. Inverting on entry and exit lets a call continue from an
// earlier result passed as `crc`.
std::uint32_t crc32(const std::uint8_t *data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG stores its integers: 307 becomes 00 00 01 33.
void put32(std::vector<std::uint8_t> &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts only the data, while the checksum covers the type and the data. `type` must
// have at least four characters.
void chunk(std::vector<std::uint8_t> &file, const char *type, const std::vector<std::uint8_t> &data) {
    put32(file, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    put32(file, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored blocks around `raw`.
std::vector<std::uint8_t> zlib_stored(const std::vector<std::uint8_t> &raw) {
    // The two zlib header bytes, read as one big-endian number, must be a multiple of 31: 0x7801
    // is 31 * 991.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so empty input still gets its final block. 70000 bytes give blocks of
    // 65535 and 4465.
    do {
        const std::size_t n = std::min(stored_block_max, raw.size() - at);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        // Length, then its complement, both low byte first, unlike PNG's own integers: 4465
        // (0x1171) is written 71 11 8E EE.
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, block headers excluded. Reducing at each step keeps both
    // sums below 65521, so they fit the two halves of the trailer.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

} // namespace

bool write_png(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgb) {
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    // Non-positive sizes are rejected before the product is compared, so a negative width
    // converted above is never used.
    if (width <= 0 || height <= 0 || rgb.size() != row_bytes * static_cast<std::size_t>(height))
        return false;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Every row carries its own filter byte: a 2 by 2 picture makes 2 * (1 + 6) = 14 raw
        // bytes.
        raw.push_back(0); // filter: none
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(row_bytes * static_cast<std::size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(row_bytes));
    }
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", zlib_stored(raw));
    chunk(file, "IEND", {});
    // Binary mode keeps Windows from expanding 0x0A bytes. If opening fails, the write does
    // nothing and the result is false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}
