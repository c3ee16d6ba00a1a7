// codepage_1251.cpp - which Windows-1251 bytes have a glyph.
#include "codepage_1251.h"

#include "codepage/cp1251.h"

namespace vgui {

namespace {

constexpr unsigned char first_control_free = 0x20;
constexpr unsigned char delete_char = 0x7F;
constexpr unsigned char undefined_byte = 0x98;

} // namespace

uint32_t cp1251_to_unicode(unsigned char c) {
    if (c < first_control_free || c == delete_char || c == undefined_byte)
        return 0;
    return codepage::cp1251_to_unicode(c);
}

} // namespace vgui
