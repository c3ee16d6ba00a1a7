// png_writer.cpp - PNG output with settings for screenshots.
//
// Frames are written often (a tour writes one every few frames) and looked at
// rather than archived, so speed comes first. The rows go unfiltered (filter
// type 0: a UI's flat areas and repeated rows already make long matches, and
// no prediction is spent on them) and the whole picture is compressed in one
// call by libdeflate's fastest level, which makes smaller files than zlib's
// fastest in a fraction of its work. An opaque frame is stored as RGB. The
// file is written here: the signature and the chunks IHDR, IDAT and IEND.
#include "vgui/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace vgui {

namespace {

constexpr int screenshot_level = 1; // libdeflate's fastest that still searches for matches
constexpr uint8_t filter_none = 0;
constexpr uint8_t colour_rgb = 2, colour_rgba = 6;
constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A chunk may hold 2^31 - 1 bytes; larger compressed pictures are split into
// several IDAT chunks, which readers join.
constexpr size_t max_chunk = size_t{1} << 30;

struct CompressorFree {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

void put_u32(uint8_t *at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// What a thread keeps from one frame to the next: the compressor and two
// buffers of about a frame's size, which only grow. Made afresh for every
// frame, they cost more in page faults than the compression itself (buffers
// that large are fresh mappings of the allocator each time).
struct Workspace {
    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor;
    std::vector<uint8_t> raw, out;
};

Workspace &workspace() {
    thread_local Workspace kept;
    return kept;
}

void reserve(std::vector<uint8_t> &buffer, size_t size) {
    if (buffer.size() < size)
        buffer.resize(size);
}

uint32_t load_word(const uint8_t *at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// One row as RGB, four pixels a step; returns the AND of its pixels' words,
// whose alpha byte is 255 when every pixel was opaque. Each pixel is copied
// as its whole word, the next one overwriting the fourth byte; the last
// lands on the next row's filter byte, which is written after it, or on the
// one spare byte at the end of the buffer.
uint32_t pack_rgb_row(const uint8_t *in, uint8_t *out, int width) {
    uint32_t all = ~0u;
    int x = 0;
    for (; x + 4 <= width; x += 4, in += 16, out += 12) {
        const uint32_t a = load_word(in), b = load_word(in + 4), c = load_word(in + 8), d = load_word(in + 12);
        std::memcpy(out, &a, 4);
        std::memcpy(out + 3, &b, 4);
        std::memcpy(out + 6, &c, 4);
        std::memcpy(out + 9, &d, 4);
        all &= a & b & c & d;
    }
    for (; x < width; ++x, in += 4, out += 3) {
        const uint32_t a = load_word(in);
        std::memcpy(out, &a, 4);
        all &= a;
    }
    return all;
}

// The rows as PNG stores them, a filter byte and then 3 or 4 bytes a pixel,
// into `raw`; returns their size and whether they are RGB (every pixel
// opaque).
size_t raw_rows(const RgbaImage &image, std::vector<uint8_t> &raw, bool &opaque) {
    const size_t channels = opaque ? 3 : 4, row = 1 + channels * static_cast<size_t>(image.width);
    const size_t size = row * static_cast<size_t>(image.height);
    reserve(raw, size + 1);
    uint32_t all = ~0u;
    for (int y = 0; y < image.height; ++y) {
        uint8_t *out = &raw[row * static_cast<size_t>(y)];
        *out++ = filter_none;
        if (opaque)
            all &= pack_rgb_row(image.at(0, y), out, image.width);
        else
            std::memcpy(out, image.at(0, y), row - 1);
    }
    const uint8_t *alpha = reinterpret_cast<const uint8_t *>(&all) + 3; // the fourth byte in memory
    if (opaque && *alpha != 255) {
        opaque = false; // the picture has transparency: stored as RGBA
        return raw_rows(image, raw, opaque);
    }
    return size;
}

// One chunk: length, type, data, CRC of type and data.
bool write_chunk(FILE *file, const char type[4], const uint8_t *data, size_t size) {
    uint8_t head[8], tail[4];
    put_u32(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    if (size != 0) // libdeflate takes a null buffer for a fresh start and returns 0
        crc = libdeflate_crc32(crc, data, size);
    put_u32(tail, crc);
    return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
           (size == 0 || std::fwrite(data, 1, size, file) == size) && std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
}

// The picture as a zlib stream in the workspace's `out`; returns its size,
// 0 when libdeflate had no memory.
size_t compress(Workspace &work, size_t raw_size) {
    if (!work.compressor)
        work.compressor.reset(libdeflate_alloc_compressor(screenshot_level));
    if (!work.compressor)
        return 0;
    const size_t bound = libdeflate_zlib_compress_bound(work.compressor.get(), raw_size);
    reserve(work.out, bound);
    return libdeflate_zlib_compress(work.compressor.get(), work.raw.data(), raw_size, work.out.data(), bound);
}

bool encode(FILE *file, const RgbaImage &image, std::string &error) {
    Workspace &work = workspace();
    size_t size = 0;
    bool opaque = true;
    try {
        size = compress(work, raw_rows(image, work.raw, opaque));
    } catch (const std::bad_alloc &) {
    }
    if (size == 0) {
        error = "out of memory";
        return false;
    }
    const uint8_t *data = work.out.data();
    uint8_t header[13];
    put_u32(header, static_cast<uint32_t>(image.width));
    put_u32(header + 4, static_cast<uint32_t>(image.height));
    header[8] = 8; // bits per channel
    header[9] = opaque ? colour_rgb : colour_rgba;
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filtering, not interlaced
    bool ok = std::fwrite(signature, 1, sizeof signature, file) == sizeof signature &&
              write_chunk(file, "IHDR", header, sizeof header);
    for (size_t at = 0; ok && at < size; at += max_chunk)
        ok = write_chunk(file, "IDAT", data + at, std::min(max_chunk, size - at));
    ok = ok && write_chunk(file, "IEND", nullptr, 0);
    if (!ok)
        error = std::string("cannot write: ") + std::strerror(errno);
    return ok;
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
    std::string message;
    bool ok = encode(file, image, message);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        message = "cannot finish writing";
    }
    if (!ok) {
        if (error)
            *error = message;
        std::remove(path.c_str());
    }
    return ok;
}

} // namespace vgui
