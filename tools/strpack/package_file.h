// package_file.h - the string package file as the UI library reads it.
//
//   0   8 bytes   header "NWSTRPAK" (the library does not examine it)
//   8   uint32    count of directory entries
//   12  count x { int16 key length, key bytes, int16 text length,
//                 uint32 absolute text offset }
//   then the texts, without terminators, in directory order.
// All numbers little-endian; keys and texts are Windows-1251 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace strpack {

// What the library can hold: keys of 1 to 63 bytes, texts of 1 to 8191
// bytes (a zero length marks an entry without a text; a longer text does
// not fit the library's result buffers).
inline constexpr size_t max_key_length = 63;
inline constexpr size_t max_text_length = 8191;

struct PackageText {
    std::string key;  // Windows-1251
    std::string text; // Windows-1251
};

// The file bytes for entries that keep the limits above (parse_source
// checks them).
std::string build_package(const std::vector<PackageText> &entries);

struct PackageContents {
    std::vector<PackageText> entries;
    std::string error; // empty when the file was read whole
    std::string note;  // a remark that is not an error (directory ended early)
};

// Reads a package strictly: every entry the library would take, or an error
// naming the first field that is out of place.
PackageContents read_package(std::string_view bytes);

} // namespace strpack
