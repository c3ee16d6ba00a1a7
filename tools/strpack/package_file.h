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

// `s` with its ASCII letters in lower case: keys are looked up without
// regard to letter case, whatever the reader's locale.
std::string lower_ascii(std::string s);

struct PackageContents {
    std::vector<PackageText> entries;
    // What the text form cannot hold, one line each ("entry N (key): ..."):
    // entries the library never reads, or reads as a failed lookup, and
    // where the directory stops.
    std::vector<std::string> notes;
};

// Reads a package as the library does: the entries its lookups can find,
// with their keys as the library compares them, in a form build_package and
// the text form take back. Nothing is an error: whatever the library would
// skip or fail on is left out with a note.
//   - the directory ends at a key that starts with a zero byte, at a key
//     length outside 0..63 and where the file ends inside an entry;
//   - a key with a zero byte inside is its part before the zero;
//   - of keys equal ignoring letter case only the first is ever found; the
//     later ones are left out;
//   - an entry whose text is missing (offset or length 0), longer than 8191
//     bytes, negative or outside the file makes its lookups fail (they
//     show the key): it is left out, and the key stays claimed.
PackageContents read_package(std::string_view bytes);

} // namespace strpack
