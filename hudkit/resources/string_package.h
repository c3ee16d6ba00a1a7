// string_package.h - one string package: an indexed file of texts.
//
// File layout, all numbers little-endian:
//   0   8 bytes   header, not examined
//   8   uint32    count of directory entries
//   12  count x { int16 name_length, name bytes (no terminator),
//                 int16 length, uint32 offset }
// The texts are stored without terminator at absolute file offsets. An
// entry whose key starts with a zero byte ends the directory early.
//
// The whole file is read once, when the package is opened, and texts come
// from that copy: a package rebuilt on disk while it is in use (the strpack
// tool rewrites it in place) would otherwise pair the old directory with the
// new texts, giving wrong texts or "bad extents". The file is closed once it
// has been read. Nothing in the file is trusted: a short file, a count
// larger than the entries present or a key length outside 0..63 ends the
// directory where the data stops making sense, and a text whose extents do
// not lie inside the file and inside the caller's buffer is refused.
//
// torn() says whether the copy looks like a file caught half-written: the
// size changed while it was read, the directory stops before its count
// without the zero-key mark, or a text lies past the end. A first load keeps
// such a package (nothing better exists); a reload refuses it and keeps the
// package it has (package_set.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace hudkit {

// Package names and keys are kept in 64-byte fields: at most 63 characters.
inline constexpr int package_name_size = 64;
// The largest package file read: some hundred times a whole game's texts,
// while a file of any size would be held in memory whole.
inline constexpr size_t package_file_most = size_t{64} << 20;

struct PackageEntry {
    char name[package_name_size]; // the key, zero-terminated
    uint32_t offset;               // absolute file offset of the text
    int length;                    // bytes of the text, as stored (may be bad)
};

// Why a package copy looks half-written; none for a whole one.
enum class PackageTear { none, changed_while_read, directory_cut, text_past_end };

// The words a console line gives for a tear.
const char *tear_text(PackageTear tear);

class StringPackage {
public:
    // Reads the whole of an open stream and closes it (null gives an empty
    // package), then its directory, at most `most_entries` of it (see
    // too_large). `name` is cut to 63 characters.
    StringPackage(std::FILE *file, const char *name, size_t most_entries = SIZE_MAX);

    // True when the directory went on past `most_entries` or the file past
    // package_file_most: the entries read are dropped, and the package is
    // one that does not load.
    bool too_large() const { return too_large_ || file_too_large_; }
    // Which of the two: the file itself was past package_file_most.
    bool file_too_large() const { return file_too_large_; }
    PackageTear torn() const { return tear_; }

    const char *name() const { return name_; }
    // The count from the file header, whatever the directory really held.
    uint32_t header_count() const { return header_count_; }
    const std::vector<PackageEntry> &entries() const { return entries_; }
    // The file as it was read.
    const std::string &bytes() const { return bytes_; }

    // The first entry whose key equals `key` ignoring letter case, or null.
    const PackageEntry *find(const char *key) const;

    // Copies an entry's text into `out` and terminates it. False (and `out`
    // holding anything) when the extents are bad: offset or length 0 (as the
    // format defines), or a length that is negative, does not fit `out` with
    // its terminator, or runs past the end of the file.
    bool read_text(const PackageEntry &entry, std::span<char> out) const;

private:
    void read_whole(std::FILE *file);
    void read_directory(size_t most_entries);
    bool text_inside(const PackageEntry &entry) const;

    char name_[package_name_size];
    std::string bytes_;
    uint32_t header_count_ = 0;
    std::vector<PackageEntry> entries_;
    bool too_large_ = false;
    bool file_too_large_ = false;
    PackageTear tear_ = PackageTear::none;
};

} // namespace hudkit
