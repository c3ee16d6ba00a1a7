// string_package.cpp - reading a package's directory and its texts.
#include "string_package.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace hudkit {

namespace {

constexpr long header_size = 8; // the bytes before the count
constexpr int max_key_length = package_name_size - 1;

uint32_t read_u32(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int read_i16(const unsigned char *p) { return static_cast<int16_t>(uint16_t(p[0] | p[1] << 8)); }

// The directory is read through a block of its own, a few large reads
// instead of four small ones per entry: the stream itself is unbuffered, and
// a package of hundreds of thousands of texts is opened at every map change.
class DirectoryReader {
public:
    static constexpr size_t max_block = size_t{1} << 20;

    DirectoryReader(std::FILE *file, size_t bytes_left)
        : file_(file), block_(std::clamp<size_t>(bytes_left, 1, max_block)) {}

    bool take(void *out, size_t size) {
        auto *to = static_cast<unsigned char *>(out);
        while (size > 0) {
            if (at_ == end_) {
                at_ = 0;
                end_ = std::fread(block_.data(), 1, block_.size(), file_);
                if (end_ == 0)
                    return false;
            }
            const size_t n = std::min(size, end_ - at_);
            std::memcpy(to, block_.data() + at_, n);
            at_ += n;
            to += n;
            size -= n;
        }
        return true;
    }

private:
    std::FILE *file_;
    std::vector<unsigned char> block_;
    size_t at_ = 0, end_ = 0;
};

// One directory entry; false when the file ends inside it or its key length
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

StringPackage::StringPackage(std::FILE *file, const char *name, size_t most_entries) : file_(file) {
    std::snprintf(name_, sizeof name_, "%s", name ? name : "");
    if (!file_)
        return;
    // Unbuffered, so that a text is read from the file at each lookup, never
    // from a copy the stream kept of an earlier read. setvbuf is allowed only
    // before any other operation on the stream.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    if (std::fseek(file_.get(), 0, SEEK_END) == 0)
        file_size_ = std::ftell(file_.get());
    read_directory(most_entries);
}

bool StringPackage::read_bytes(void *out, size_t size) { return std::fread(out, 1, size, file_.get()) == size; }

void StringPackage::read_directory(size_t most_entries) {
    unsigned char count[4];
    if (std::fseek(file_.get(), header_size, SEEK_SET) != 0 || !read_bytes(count, sizeof count))
        return;
    header_count_ = read_u32(count);
    const long directory_start = header_size + static_cast<long>(sizeof count);
    DirectoryReader in(file_.get(), file_size_ > directory_start ? static_cast<size_t>(file_size_ - directory_start) : 0);
    // The count is not trusted for a reservation: every entry is read before
    // it is kept, so a huge count costs nothing but the entries present.
    for (uint32_t i = 0; i < header_count_; ++i) {
        PackageEntry entry;
        if (!read_entry(in, entry) || entry.name[0] == '\0')
            break;
        if (entries_.size() == most_entries) {
            too_large_ = true;
            entries_ = {};
            return;
        }
        entries_.push_back(entry);
    }
}

const PackageEntry *StringPackage::find(const char *key) const {
    for (const PackageEntry &entry : entries_) {
        if (strcasecmp(entry.name, key) == 0)
            return &entry;
    }
    return nullptr;
}

bool StringPackage::read_text(const PackageEntry &entry, std::span<char> out) {
    if (entry.offset == 0 || entry.length == 0)
        return false; // the format's mark of an entry without a text
    if (!file_ || entry.length < 0 || static_cast<size_t>(entry.length) >= out.size())
        return false;
    // Checked before reading: a text cut short by the end of the file would
    // already have overwritten the start of `out`, which may hold the key.
    size_t length = static_cast<size_t>(entry.length);
    uint64_t size = file_size_ < 0 ? 0 : static_cast<uint64_t>(file_size_);
    if (length > size || entry.offset > size - length)
        return false;
    if (std::fseek(file_.get(), static_cast<long>(entry.offset), SEEK_SET) != 0)
        return false;
    if (!read_bytes(out.data(), length))
        return false; // the file shrank since it was opened
    out[length] = '\0';
    return true;
}

} // namespace hudkit
