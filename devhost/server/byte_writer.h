// byte_writer.h - appending numbers, texts and records to a saved game's
// bytes, in the machine's (little-endian) order.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace devhost {

// Saved games are little-endian; numbers are copied as the machine holds them.
static_assert(std::endian::native == std::endian::little, "saved games are little-endian");

class ByteWriter {
public:
    template <typename T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }

    // A 32-bit length, then the bytes.
    void put_blob(std::string_view blob) {
        put(static_cast<uint32_t>(blob.size()));
        out_.append(blob);
    }

    // A 32-bit count, then the records as they lie in memory.
    template <typename Record>
    void put_records(const std::vector<Record> &records) {
        static_assert(std::is_trivially_copyable_v<Record>);
        put(static_cast<uint32_t>(records.size()));
        if (!records.empty())
            out_.append(reinterpret_cast<const char *>(records.data()), records.size() * sizeof(Record));
    }

    const std::string &bytes() const { return out_; }

private:
    std::string out_;
};

} // namespace devhost
