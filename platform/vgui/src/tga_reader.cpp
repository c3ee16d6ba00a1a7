// tga_reader.cpp - the TGA decoder. Every read goes through ByteReader, which
// refuses to step past the end, so malformed input can only be refused.
#include "vgui/tga.h"

namespace vgui {

namespace {

// Turns 24- or 32-bit true-colour TGA data, plain or run-length packed, into RGBA rows that start
// at the top left. decode_tga parses and checks the header, skips the id and colour map, compares
// the bytes left with the least the image could need, and only then allocates and fills the
// pixels. One ByteReader carries the position through these steps, so they must run in the file's
// order. Pixels land in file order first and are mirrored at the end as the descriptor asks.
constexpr size_t header_size = 18;
constexpr uint8_t type_true_colour = 2;
constexpr uint8_t type_true_colour_rle = 10;
constexpr uint8_t descriptor_right_origin = 0x10;
constexpr uint8_t descriptor_top_origin = 0x20;
constexpr uint8_t rle_run_bit = 0x80;
constexpr int max_packet_pixels = 128;

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
    size_t remaining() const { return data_.size() - pos_; }
    bool skip(size_t n) {
        // Comparing with what is left, not pos_ + n with the size, cannot overflow for a huge n;
        // it also keeps pos_ within the data, so remaining() never wraps.
        if (n > remaining())
            return false;
        pos_ += n;
        return true;
    }
    // Hands out a pointer into the caller's data without copying, so it lasts only as long as that
    // data. On null the position has not moved.
    const uint8_t *take(size_t n) {
        if (n > remaining())
            return nullptr;
        const uint8_t *p = data_.data() + pos_;
        pos_ += n;
        return p;
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

struct Header {
    uint8_t id_length, colour_map_type, image_type;
    uint16_t map_length;
    uint8_t map_entry_bits;
    int width, height;
    int bytes_per_pixel;
    uint8_t descriptor;
};

// Built from single bytes, so host byte order and alignment do not matter: 0x80, 0x02 gives
// 0x0280, or 640.
uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<RgbaImage> refuse(TgaDetails *details, const char *reason) {
    if (details)
        details->refusal = reason;
    return std::nullopt;
}

Header parse_header(const uint8_t *h) {
    Header header{};
    header.id_length = h[0];
    header.colour_map_type = h[1];
    header.image_type = h[2];
    header.map_length = le16(h + 5);
    header.map_entry_bits = h[7];
    header.width = le16(h + 12);
    header.height = le16(h + 14);
    header.bytes_per_pixel = h[16] / 8;
    header.descriptor = h[17];
    return header;
}

// Returns null for a usable header. The later steps rely on its checks: 3 or 4 bytes a pixel and
// sides that are not zero.
const char *check_header(const Header &h, const uint8_t *raw) {
    if (h.image_type != type_true_colour && h.image_type != type_true_colour_rle)
        return "not a true-colour image";
    if (h.colour_map_type > 1)
        return "unknown colour map type";
    // Tests the raw byte because parse_header's division drops the remainder: a depth of 30 would
    // pass as 3 bytes.
    if (raw[16] != 24 && raw[16] != 32)
        return "pixel depth is not 24 or 32 bits";
    if (h.width == 0 || h.height == 0)
        return "empty image";
    // The cast comes first because two 16-bit sides can multiply past the range of int.
    if (h.width > tga_max_dimension || h.height > tga_max_dimension ||
        static_cast<size_t>(h.width) * h.height > tga_max_pixels)
        return "image too large";
    return nullptr;
}

// The file's pixel (B, G, R[, A]) as R, G, B, A.
void store_pixel(uint8_t *out, const uint8_t *in, int bytes_per_pixel) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = bytes_per_pixel == 4 ? in[3] : 255;
}

// Reads pixels in file order into `out` (file order is flipped afterwards).
bool read_uncompressed(ByteReader &in, RgbaImage &out, int bpp) {
    size_t count = static_cast<size_t>(out.width) * out.height;
    // One take covers the whole picture, so nothing is stored unless every pixel is present.
    const uint8_t *src = in.take(count * bpp);
    if (!src)
        return false;
    for (size_t i = 0; i < count; ++i)
        store_pixel(&out.pixels[i * 4], src + i * bpp, bpp);
    return true;
}

// Counts pixels over the whole image, not by row, so a packet may run on into the next row.
bool read_run_length(ByteReader &in, RgbaImage &out, int bpp) {
    size_t count = static_cast<size_t>(out.width) * out.height;
    size_t done = 0;
    while (done < count) {
        const uint8_t *packet = in.take(1);
        if (!packet)
            return false;
        // The low seven bits hold the length less one: 0x82 repeats one stored pixel 3 times, 0x02
        // is followed by 3 separate pixels.
        size_t run = (*packet & ~rle_run_bit) + 1u;
        if (run > count - done)
            return false; // a packet that overruns the image is malformed
        bool repeated = (*packet & rle_run_bit) != 0;
        const uint8_t *src = in.take(repeated ? bpp : run * bpp);
        if (!src)
            return false;
        for (size_t i = 0; i < run; ++i, ++done)
            store_pixel(&out.pixels[done * 4], repeated ? src : src + i * bpp, bpp);
    }
    return true;
}

// Smallest input that could fill the image, so a tiny forged file cannot make
// us allocate a large image before failing.
size_t minimum_pixel_bytes(const Header &h) {
    size_t count = static_cast<size_t>(h.width) * h.height;
    if (h.image_type == type_true_colour)
        return count * h.bytes_per_pixel;
    // Best case is full repeat packets, rounded up: 300 pixels need 3 packets, 12 bytes at 3 bytes
    // a pixel.
    size_t packets = (count + max_packet_pixels - 1) / max_packet_pixels;
    return packets * (1 + h.bytes_per_pixel);
}

// Mirrors in place. Each loop stops halfway, since going on would swap everything back; with 5
// rows, 0 and 4 then 1 and 3 change places and row 2 stays.
void to_top_left(RgbaImage &image, uint8_t descriptor) {
    const int w = image.width, h = image.height;
    if (!(descriptor & descriptor_top_origin))
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(image.at(0, y), image.at(0, y) + w * 4, image.at(0, h - 1 - y));
    if (descriptor & descriptor_right_origin)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                std::swap_ranges(image.at(x, y), image.at(x, y) + 4, image.at(w - 1 - x, y));
}

} // namespace

std::optional<RgbaImage> decode_tga(std::span<const uint8_t> data, TgaDetails *details) {
    ByteReader in(data);
    const uint8_t *raw = in.take(header_size);
    if (!raw)
        return refuse(details, "truncated header");
    Header h = parse_header(raw);
    if (const char *problem = check_header(h, raw))
        return refuse(details, problem);
    // Entries take whole bytes, so 256 entries of 15 bits fill 512 bytes.
    size_t map_bytes = h.colour_map_type ? static_cast<size_t>(h.map_length) * ((h.map_entry_bits + 7) / 8) : 0;
    if (!in.skip(h.id_length) || !in.skip(map_bytes))
        return refuse(details, "truncated image id or colour map");
    // Only a lower bound for packed data, which can pass here and still run out in
    // read_run_length.
    if (in.remaining() < minimum_pixel_bytes(h))
        return refuse(details, "truncated pixel data");
    RgbaImage image(h.width, h.height);
    bool ok = h.image_type == type_true_colour ? read_uncompressed(in, image, h.bytes_per_pixel)
                                               : read_run_length(in, image, h.bytes_per_pixel);
    if (!ok)
        return refuse(details, "truncated or overrunning pixel data");
    to_top_left(image, h.descriptor);
    if (details)
        *details = {"", h.bytes_per_pixel * 8};
    return image;
}

} // namespace vgui
