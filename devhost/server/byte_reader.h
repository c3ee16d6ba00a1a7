// byte_reader.h - reading a saved game's bytes back. Every read first checks
// what is left and fails (returns false, consuming nothing) rather than run
// past the end; counts are checked against the bytes left before anything is
// allocated, so a damaged count cannot ask for gigabytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace devhost {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

    template <typename T>
    bool get(T &value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (rest_.size() < sizeof(T))
            return false;
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }

    // A count of items of at least `min_item_size` bytes each: refused when
    // the bytes left could not hold that many.
    bool get_count(uint32_t &count, size_t min_item_size) {
        uint32_t n = 0;
        if (rest_.size() < sizeof n)
            return false;
        std::memcpy(&n, rest_.data(), sizeof n);
        if ((rest_.size() - sizeof n) / min_item_size < n)
            return false;
        rest_.remove_prefix(sizeof n);
        count = n;
        return true;
    }

    // A 32-bit length, then the bytes.
    bool get_blob(std::string &blob) {
        uint32_t size = 0;
        if (!get_count(size, 1))
            return false;
        blob.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return true;
    }

    // A 32-bit count, then the records.
    template <typename Record>
    bool get_records(std::vector<Record> &records) {
        static_assert(std::is_trivially_copyable_v<Record>);
        uint32_t count = 0;
        if (!get_count(count, sizeof(Record)))
            return false;
        records.resize(count);
        if (count == 0) // an empty vector's data() may be null, which memcpy may not get
            return true;
        std::memcpy(static_cast<void *>(records.data()), rest_.data(), count * sizeof(Record));
        rest_.remove_prefix(count * sizeof(Record));
        return true;
    }

    bool at_end() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

} // namespace devhost
