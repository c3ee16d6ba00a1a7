// cp1251.h - conversion between UTF-8 and the Windows-1251 code page the UI
// library's texts are stored in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace strpack {

// The code point of a Windows-1251 byte; nullopt for 0x98, which the code
// page leaves unassigned.
std::optional<char32_t> cp1251_to_unicode(uint8_t byte);

// The Windows-1251 byte of a code point; nullopt when the code page has none.
std::optional<uint8_t> unicode_to_cp1251(char32_t code_point);

// Decodes one UTF-8 sequence at the start of `text`; nullopt for a
// malformed one (overlong, surrogate, cut short, out of range). `used` gets
// its length in bytes.
std::optional<char32_t> decode_utf8(std::string_view text, size_t &used);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string &out, char32_t code_point);

} // namespace strpack
