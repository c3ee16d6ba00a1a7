// cp1251.h - Windows-1251 bytes as Unicode code points, and back.
//
// Every byte has a code point, so a text survives the round trip byte for
// byte: bytes below 0x80 are themselves, and the one byte the code page
// leaves undefined (0x98) stands for U+0098, as the system's own conversion
// has it.
#pragma once

namespace codepage {

// The code point of byte `c`.
char32_t cp1251_to_unicode(unsigned char c);

// The byte of code point `u`, or -1 when the code page has none.
int unicode_to_cp1251(char32_t u);

} // namespace codepage
