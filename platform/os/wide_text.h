// wide_text.h - the kit's UTF-8 texts as the UTF-16 of the system's wide
// calls, and back (Windows builds only).
//
// Texts shown through the wide calls read right whatever the system's ANSI
// code page is. Invalid UTF-8 comes out with U+FFFD in place of the bad
// bytes, never cut short.
#pragma once

#include <string>
#include <string_view>

namespace os {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

} // namespace os
