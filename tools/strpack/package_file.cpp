// package_file.cpp - writing and reading the package layout.
#include "package_file.h"

#include <cstdint>

namespace strpack {

namespace {

constexpr std::string_view header = "NWSTRPAK";
constexpr size_t directory_start = 12;   // header and count
constexpr size_t entry_fixed_bytes = 8;  // the three numbers of an entry

void put16(std::string &out, size_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string &out, size_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(v >> shift & 0xFF);
}

// Reads little-endian numbers from a byte range; every read is checked.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool u32(uint32_t &v) {
        if (!has(4))
            return false;
        v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | byte(pos_ + static_cast<size_t>(i));
        pos_ += 4;
        return true;
    }
    bool i16(int &v) {
        if (!has(2))
            return false;
        v = static_cast<int16_t>(static_cast<uint16_t>(byte(pos_) | byte(pos_ + 1) << 8));
        pos_ += 2;
        return true;
    }
    bool text(size_t length, std::string &out) {
        if (!has(length))
            return false;
        out.assign(bytes_.substr(pos_, length));
        pos_ += length;
        return true;
    }
    void seek(size_t pos) { pos_ = pos; }

private:
    bool has(size_t n) const { return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n; }
    uint8_t byte(size_t i) const { return static_cast<uint8_t>(bytes_[i]); }

    std::string_view bytes_;
    size_t pos_ = 0;
};

std::string entry_error(uint32_t index, const std::string &key, const char *what) {
    std::string out = "entry " + std::to_string(index + 1);
    if (!key.empty())
        out += " (" + key + ")";
    return out + ": " + what;
}

} // namespace

std::string build_package(const std::vector<PackageText> &entries) {
    size_t offset = directory_start;
    for (const PackageText &e : entries)
        offset += entry_fixed_bytes + e.key.size();
    std::string out(header);
    put32(out, entries.size());
    for (const PackageText &e : entries) {
        put16(out, e.key.size());
        out += e.key;
        put16(out, e.text.size());
        put32(out, offset);
        offset += e.text.size();
    }
    for (const PackageText &e : entries)
        out += e.text;
    return out;
}

PackageContents read_package(std::string_view bytes) {
    PackageContents contents;
    Reader reader(bytes);
    uint32_t count = 0;
    reader.seek(header.size());
    if (!reader.u32(count)) {
        contents.error = "shorter than the 12-byte header";
        return contents;
    }
    for (uint32_t i = 0; i < count; ++i) {
        PackageText entry;
        int key_length = 0, text_length = 0;
        uint32_t offset = 0;
        if (!reader.i16(key_length) || key_length < 0 || static_cast<size_t>(key_length) > max_key_length ||
            !reader.text(static_cast<size_t>(key_length), entry.key)) {
            contents.error = entry_error(i, "", "key cut short or longer than 63 bytes");
            return contents;
        }
        if (entry.key.empty() || entry.key[0] == '\0') {
            contents.note = "the directory ends early at entry " + std::to_string(i + 1) + " of " +
                            std::to_string(count) + " (empty key)";
            return contents;
        }
        if (!reader.i16(text_length) || !reader.u32(offset)) {
            contents.error = entry_error(i, entry.key, "cut short");
            return contents;
        }
        if (text_length <= 0 || static_cast<size_t>(text_length) > max_text_length || offset == 0 ||
            offset > bytes.size() || bytes.size() - offset < static_cast<size_t>(text_length)) {
            contents.error = entry_error(i, entry.key, "text extents outside the file or the 1-8191 byte range");
            return contents;
        }
        entry.text.assign(bytes.substr(offset, static_cast<size_t>(text_length)));
        contents.entries.push_back(std::move(entry));
    }
    return contents;
}

} // namespace strpack
