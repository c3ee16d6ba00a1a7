// codepage_1251.h - Windows-1251 bytes as Unicode code points (internal).
#pragma once

#include <cstdint>

namespace vgui {

// The code point of byte `c`, or 0 for a byte the code page leaves undefined
// and for control characters, which have no glyph.
uint32_t cp1251_to_unicode(unsigned char c);

} // namespace vgui
