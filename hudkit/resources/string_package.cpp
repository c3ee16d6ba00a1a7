// string_package.cpp - reading a package whole, its directory and its texts.
#include "string_package.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace hudkit {

namespace {

constexpr size_t header_size = 8; // the bytes before the count
constexpr size_t count_size = 4;
constexpr int max_key_length = package_name_size - 1;

uint32_t read_u32(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int read_i16(const unsigned char *p) { return static_cast<int16_t>(uint16_t(p[0] | p[1] << 8)); }

// The size the stream's file has now; -1 when it cannot be told.
long file_size(std::FILE *file) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file);
}

// Walks the directory in the copy of the file; every take is checked
// against its end.
class DirectoryReader {
public:
    explicit DirectoryReader(const std::string &bytes) : bytes_(bytes), at_(header_size + count_size) {}

    bool take(void *out, size_t size) {
        if (at_ > bytes_.size() || size > bytes_.size() - at_)
            return false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }

private:
    const std::string &bytes_;
    size_t at_;
};

// One directory entry; false when the data ends inside it or its key length
// is one no entry can have (the directory is not read further then).
bool read_entry(DirectoryReader &in, PackageEntry &entry) {
    unsigned char field[4];
    if (!in.take(field, 2))
        return false;
    int name_length = read_i16(field);
    if (name_length < 0 || name_length > max_key_length)
        return false;
    if (!in.take(entry.name, static_cast<size_t>(name_length)))
        return false;
    entry.name[name_length] = '\0';
    if (!in.take(field, 2))
        return false;
    entry.length = read_i16(field);
    if (!in.take(field, 4))
        return false;
    entry.offset = read_u32(field);
    return true;
}

} // namespace

const char *tear_text(PackageTear tear) {
    switch (tear) {
    case PackageTear::changed_while_read:
        return "its size changed while it was read";
    case PackageTear::directory_cut:
        return "its directory stops short";
    case PackageTear::text_past_end:
        return "a text lies past its end";
    case PackageTear::none:
        break;
    }
    return "whole";
}

StringPackage::StringPackage(std::FILE *file, const char *name, size_t most_entries) {
    std::snprintf(name_, sizeof name_, "%s", name ? name : "");
    if (!file)
        return;
    read_whole(file);
    std::fclose(file);
    if (!file_too_large_)
        read_directory(most_entries);
}

// One read of the whole file, asking for a byte more than its size: a file
// that grew or shrank meanwhile reads another count, or has another size
// afterwards, and the copy is marked as torn.
void StringPackage::read_whole(std::FILE *file) {
    const long before = file_size(file);
    if (before < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        file_too_large_ = true; // a size a long cannot hold (32-bit systems)
        return;
    }
    const size_t size = static_cast<size_t>(before);
    if (size > package_file_most) {
        file_too_large_ = true;
        return;
    }
    bytes_.resize(size + 1);
    const size_t got = std::fread(bytes_.data(), 1, bytes_.size(), file);
    bytes_.resize(got);
    if (got != size || file_size(file) != before)
        tear_ = PackageTear::changed_while_read;
}

void StringPackage::read_directory(size_t most_entries) {
    if (bytes_.size() < header_size + count_size) {
        if (tear_ == PackageTear::none)
            tear_ = PackageTear::directory_cut;
        return;
    }
    header_count_ = read_u32(reinterpret_cast<const unsigned char *>(bytes_.data()) + header_size);
    DirectoryReader in(bytes_);
    // The count is not trusted for a reservation: every entry is read before
    // it is kept, so a huge count costs nothing but the entries present.
    bool ended = header_count_ == 0;
    for (uint32_t i = 0; i < header_count_; ++i) {
        PackageEntry entry;
        if (!read_entry(in, entry))
            break;
        if (entry.name[0] == '\0') {
            ended = true; // the format's own early end
            break;
        }
        if (entries_.size() == most_entries) {
            too_large_ = true;
            entries_ = {};
            return;
        }
        entries_.push_back(entry);
        ended = i + 1 == header_count_;
    }
    if (tear_ != PackageTear::none)
        return;
    if (!ended)
        tear_ = PackageTear::directory_cut;
    else if (!std::all_of(entries_.begin(), entries_.end(), [this](const PackageEntry &e) { return text_inside(e); }))
        tear_ = PackageTear::text_past_end;
}

// Whether an entry's text lies inside the file; an entry the format marks as
// having no text (offset or length 0) or a negative length never will, and
// is no sign of a file cut short.
bool StringPackage::text_inside(const PackageEntry &entry) const {
    if (entry.offset == 0 || entry.length <= 0)
        return true;
    const size_t length = static_cast<size_t>(entry.length);
    return length <= bytes_.size() && entry.offset <= bytes_.size() - length;
}

const PackageEntry *StringPackage::find(const char *key) const {
    for (const PackageEntry &entry : entries_) {
        if (strcasecmp(entry.name, key) == 0)
            return &entry;
    }
    return nullptr;
}

bool StringPackage::read_text(const PackageEntry &entry, std::span<char> out) const {
    if (entry.offset == 0 || entry.length == 0)
        return false; // the format's mark of an entry without a text
    if (entry.length < 0 || static_cast<size_t>(entry.length) >= out.size())
        return false;
    // Checked before copying: a text cut short by the end of the file would
    // already have overwritten the start of `out`, which may hold the key.
    const size_t length = static_cast<size_t>(entry.length);
    if (length > bytes_.size() || entry.offset > bytes_.size() - length)
        return false;
    std::memcpy(out.data(), bytes_.data() + entry.offset, length);
    out[length] = '\0';
    return true;
}

} // namespace hudkit
