// cp1251.cpp - Windows-1251 through the kit's shared table, and UTF-8 coding.
#include "cp1251.h"

#include "codepage/cp1251.h"

namespace strpack {

namespace {

// The one byte the code page leaves unassigned. The kit's shared table gives
// it U+0098 so texts survive a round trip; a package source cannot name it
// as a character, so here it has no code point (the dumper escapes it).
constexpr uint8_t unassigned_byte = 0x98;

} // namespace

std::optional<char32_t> cp1251_to_unicode(uint8_t byte) {
    if (byte == unassigned_byte)
        return std::nullopt;
    return codepage::cp1251_to_unicode(byte);
}

std::optional<uint8_t> unicode_to_cp1251(char32_t code_point) {
    int byte = codepage::unicode_to_cp1251(code_point);
    if (byte < 0 || byte == unassigned_byte)
        return std::nullopt;
    return static_cast<uint8_t>(byte);
}

std::optional<char32_t> decode_utf8(std::string_view text, size_t &used) {
    if (text.empty())
        return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(0);
    size_t length;
    char32_t code_point;
    char32_t smallest; // below it the sequence is overlong
    if (lead < 0x80) {
        used = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code_point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code_point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code_point = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        code_point = code_point << 6 | (byte(i) & 0x3F);
    }
    if (code_point < smallest || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        return std::nullopt;
    used = length;
    return code_point;
}

void append_utf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace strpack
