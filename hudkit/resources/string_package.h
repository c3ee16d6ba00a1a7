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
// The directory is read once when the package is opened, in large blocks;
// the file stays open and every text is read from it when it is asked for. Nothing in the file is
// trusted: a short file, a count larger than the entries present or a key
// length outside 0..63 ends the directory where the data stops making sense,
// and a text whose extents do not lie inside the file and inside the
// caller's buffer is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace hudkit {

// Package names and keys are kept in 64-byte fields: at most 63 characters.
inline constexpr int package_name_size = 64;

struct PackageEntry {
    char name[package_name_size]; // the key, zero-terminated
    uint32_t offset;               // absolute file offset of the text
    int length;                    // bytes of the text, as stored (may be bad)
};

class StringPackage {
public:
    // Takes over an open stream (null gives an empty package) and reads the
    // directory, at most `most_entries` of it (see too_large). `name` is cut
    // to 63 characters.
    StringPackage(std::FILE *file, const char *name, size_t most_entries = SIZE_MAX);

    // True when the directory went on past `most_entries`: the entries read
    // are dropped, and the package is one that does not load.
    bool too_large() const { return too_large_; }

    const char *name() const { return name_; }
    // The count from the file header, whatever the directory really held.
    uint32_t header_count() const { return header_count_; }
    const std::vector<PackageEntry> &entries() const { return entries_; }

    // The first entry whose key equals `key` ignoring letter case, or null.
    const PackageEntry *find(const char *key) const;

    // Reads an entry's text into `out` and terminates it. False (and `out`
    // holding anything) when the extents are bad: offset or length 0 (as the format
    // defines), or a length that is negative, does not fit `out` with its
    // terminator, or runs past the end of the file.
    bool read_text(const PackageEntry &entry, std::span<char> out);

private:
    struct FileCloser {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };

    void read_directory(size_t most_entries);
    bool read_bytes(void *out, size_t size);

    std::unique_ptr<std::FILE, FileCloser> file_;
    char name_[package_name_size];
    uint32_t header_count_ = 0;
    long file_size_ = 0; // checked before a text is read into the caller's buffer
    std::vector<PackageEntry> entries_;
    bool too_large_ = false;
};

} // namespace hudkit
