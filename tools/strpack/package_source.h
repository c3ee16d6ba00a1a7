// package_source.h - the text form of a string package, for mod makers.
//
// A UTF-8 text of lines
//
//   key = text
//
// The key is everything before the first '=' and the text everything after
// it, both without the blanks around them; keys may contain blanks. Empty
// lines and lines starting with '#' are skipped. Escapes, in keys and texts:
// \n a line break, \\ a backslash, \xHH the byte HH as it is (no code page
// conversion). Everything else is converted to Windows-1251; a character the
// code page lacks is an error.
#pragma once

#include "package_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace strpack {

struct SourceContents {
    std::vector<PackageText> entries; // in line order
    std::vector<std::string> errors;  // "line N: ...", empty when all is well
};

// Parses and checks a source: every key 1 to 63 bytes and unique ignoring
// letter case (the library finds only the first), every text 1 to 8191
// bytes.
SourceContents parse_source(std::string_view source);

// The text form of entries, one line each; parse_source gives them back
// byte for byte. Bytes without a UTF-8 form, control characters and blanks
// at either end are written as escapes.
std::string format_source(const std::vector<PackageText> &entries);

} // namespace strpack
