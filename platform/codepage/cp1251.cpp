// cp1251.cpp - the Windows-1251 table above ASCII.
#include "codepage/cp1251.h"

namespace codepage {

namespace {

// Bytes 0x80..0xBF; 0x98 is undefined and kept as U+0098.
constexpr char32_t upper_half[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

constexpr unsigned char first_upper_byte = 0x80;
// 0xC0..0xFF map in one run onto U+0410..U+044F, the Cyrillic capitals and small letters.
constexpr unsigned char first_cyrillic_letter = 0xC0;
constexpr char32_t unicode_cyrillic_a = 0x0410;
constexpr char32_t unicode_cyrillic_last = 0x044F;

} // namespace

char32_t cp1251_to_unicode(unsigned char c) {
    if (c < first_upper_byte)
        return c;
    if (c >= first_cyrillic_letter)
        return unicode_cyrillic_a + (c - first_cyrillic_letter);
    return upper_half[c - first_upper_byte];
}

int unicode_to_cp1251(char32_t u) {
    if (u < first_upper_byte)
        return static_cast<int>(u);
    if (u >= unicode_cyrillic_a && u <= unicode_cyrillic_last)
        return first_cyrillic_letter + static_cast<int>(u - unicode_cyrillic_a);
    for (int i = 0; i < 64; ++i)
        if (upper_half[i] == u)
            return first_upper_byte + i;
    return -1;
}

} // namespace codepage
