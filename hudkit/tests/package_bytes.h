// package_bytes.h - string package files for tests, field by field, so that
// a test can break any field on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RawEntry {
    std::string key;
    std::string text;                    // stored after the directory
    std::optional<int> name_length = {}; // the key length field, if not key.size()
    std::optional<int> length = {};      // the text length field, if not text.size()
    std::optional<uint32_t> offset = {}; // the offset field, if not where the text is
};

// Header, count (default: the number of entries), directory, then the texts
// in entry order.
inline std::string package_bytes(const std::vector<RawEntry> &entries, std::optional<uint32_t> count = {}) {
    auto put16 = [](std::string &out, int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [](std::string &out, uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((v >> shift) & 0xFF);
    };
    size_t text_offset = 12;
    for (const RawEntry &e : entries)
        text_offset += 2 + e.key.size() + 6;
    std::string out = "NWSTRPAK";
    put32(out, count.value_or(static_cast<uint32_t>(entries.size())));
    std::string texts;
    for (const RawEntry &e : entries) {
        put16(out, e.name_length.value_or(static_cast<int>(e.key.size())));
        out += e.key;
        put16(out, e.length.value_or(static_cast<int>(e.text.size())));
        put32(out, e.offset.value_or(static_cast<uint32_t>(text_offset + texts.size())));
        texts += e.text;
    }
    return out + texts;
}
