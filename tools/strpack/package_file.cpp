// package_file.cpp - writing and reading the package layout.
#include "package_file.h"

#include <cstdint>
#include <cstdio>
#include <set>

namespace strpack {

namespace {

// build_package writes these eight bytes; read_package uses only their length, to skip them.
constexpr std::string_view header = "NWSTRPAK";
constexpr size_t directory_start = 12;   // header and count
// Two bytes of key length, two of text length and four of offset; the key's own bytes are added
// separately.
constexpr size_t entry_fixed_bytes = 8;  // the three numbers of an entry

// Low byte first: 300 (0x012C) is written as 2C 01. Higher bits are dropped, so the value has to
// fit, as lengths within the package limits do.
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
    // Keeps a view and not a copy, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // A failed read leaves both the position and the output as they were; the other reads work the
    // same way.
    bool u32(uint32_t &v) {
        if (!has(4))
            return false;
        v = 0;
        // Goes from the last byte to the first, so that 78 56 34 12 gives 0x12345678 whatever the
        // machine's byte order.
        for (int i = 3; i >= 0; --i)
            v = v << 8 | byte(pos_ + static_cast<size_t>(i));
        pos_ += 4;
        return true;
    }
    bool i16(int &v) {
        if (!has(2))
            return false;
        // The cast through int16_t restores the sign: FF FF reads as -1, which lets callers reject
        // negative lengths.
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
    // Takes any position, even one past the end; has() then makes the next read fail.
    void seek(size_t pos) { pos_ = pos; }

private:
    // The position is compared first because the unsigned subtraction would wrap if it lay past
    // the end. Subtracting, instead of adding n to the position, also keeps a huge n from
    // overflowing.
    bool has(size_t n) const { return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n; }
    uint8_t byte(size_t i) const { return static_cast<uint8_t>(bytes_[i]); }

    std::string_view bytes_;
    size_t pos_ = 0;
};

// "entry N (key)" for a note, the key in printable ASCII: other bytes as
// \xHH, so a note is one line whatever the key holds.
std::string entry_name(uint32_t index, std::string_view key) {
    std::string out = "entry " + std::to_string(index + 1) + " (";
    for (char c : key) {
        const auto byte = static_cast<uint8_t>(c);
        // The backslash is escaped too, as \x5C, so a key that contains the characters \x41 can't
        // be mistaken for an escaped byte.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            // Four characters and the terminating zero.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        }
    }
    return out + ")";
}

// One directory entry's fields; empty, or why the library's directory ends
// here.
std::string read_entry(Reader &reader, std::string &key, int &text_length, uint32_t &offset) {
    int key_length = 0;
    if (!reader.i16(key_length))
        return "cut short";
    // The negative test comes first, since a negative length cast to size_t would become a huge
    // number.
    if (key_length < 0 || static_cast<size_t>(key_length) > max_key_length)
        return "key length " + std::to_string(key_length) + " outside 0-63";
    if (!reader.text(static_cast<size_t>(key_length), key))
        return "cut short";
    // Since a leading zero byte ends the directory here, cutting a key at a later zero byte in
    // read_package always leaves at least one character.
    if (key.empty() || key[0] == '\0')
        return "empty key";
    if (!reader.i16(text_length) || !reader.u32(offset))
        return "cut short";
    return {};
}

} // namespace

// Letter case as the library ignores it: ASCII only.
std::string lower_ascii(std::string s) {
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string build_package(const std::vector<PackageText> &entries) {
    // Offsets are absolute, so the size of the whole directory is needed before the first entry is
    // written. For keys "a" and "bc" with texts "hi" and "yes", the directory ends at 12 + 9 + 10
    // = 31, and the texts get offsets 31 and 33.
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
    // Must run in the same order as the loop above, which gave out the offsets by adding up the
    // text lengths.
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
        contents.notes.push_back("shorter than the 12-byte header: the library reads no entries");
        return contents;
    }
    std::set<std::string> claimed; // keys found first, ignoring letter case
    // The count is only an upper bound: nothing is allocated from it, and the loop stops at the
    // first entry that can't be read, keeping the entries found so far.
    for (uint32_t i = 0; i < count; ++i) {
        PackageText entry;
        int text_length = 0;
        uint32_t offset = 0;
        if (std::string end = read_entry(reader, entry.key, text_length, offset); !end.empty()) {
            contents.notes.push_back("the directory ends at entry " + std::to_string(i + 1) + " of " +
                                     std::to_string(count) + " (" + end + "); the library reads no further");
            return contents;
        }
        // Built before the key is cut, so that notes show the key as stored, with a zero byte as
        // \x00.
        const std::string name = entry_name(i, entry.key);
        if (size_t zero = entry.key.find('\0'); zero != std::string::npos) {
            entry.key.resize(zero);
            contents.notes.push_back(name + ": the key holds a zero byte; the library keeps the part before it, " +
                                     entry_name(i, entry.key));
        }
        // The key is claimed before its text is examined, so an entry with an unusable text still
        // hides later ones with the same key. "OK" followed by "ok" keeps only the first.
        if (!claimed.insert(lower_ascii(entry.key)).second) {
            contents.notes.push_back(name + ": an earlier entry has this key (letter case ignored); the library "
                                            "never finds this one, left out");
            continue;
        }
        const char *fault = nullptr;
        // The order matters: once zero and negative lengths are ruled out, the casts to size_t are
        // exact, and testing the offset against the file size first keeps the subtraction from
        // wrapping. A text may end exactly at the end of the file.
        if (text_length == 0 || offset == 0)
            fault = "no text (offset or length 0)";
        else if (text_length < 0 || static_cast<size_t>(text_length) > max_text_length)
            fault = "a text length outside 1-8191 bytes";
        else if (offset > bytes.size() || bytes.size() - offset < static_cast<size_t>(text_length))
            fault = "a text outside the file";
        if (fault) {
            contents.notes.push_back(name + ": " + fault + "; the library's lookups of it show the key, left out");
            continue;
        }
        entry.text.assign(bytes.substr(offset, static_cast<size_t>(text_length)));
        contents.entries.push_back(std::move(entry));
    }
    return contents;
}

} // namespace strpack
