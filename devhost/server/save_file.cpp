// save_file.cpp - encoding and checking the dev host's saved-game files.
#include "server/save_file.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace devhost {

// Numbers are copied in the machine's order, which is the file's order only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "save files are little-endian");

namespace {

constexpr std::string_view save_magic{"NWSAVE\0\0", 8};
constexpr size_t header_size = 8 + 4 + 8; // magic, version, checksum

// FNV-1a, 64 bits: enough to notice a damaged file.
constexpr uint64_t fnv_offset = 14695981039346656037ull;
constexpr uint64_t fnv_prime = 1099511628211ull;

uint64_t checksum(std::string_view bytes) {
    uint64_t hash = fnv_offset;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= fnv_prime;
    }
    return hash;
}

// ---- writing

template <typename T>
void put(std::string &out, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void put_blob(std::string &out, std::string_view blob) {
    put(out, static_cast<uint32_t>(blob.size()));
    out.append(blob);
}

template <typename Element>
void put_elements(std::string &out, const std::vector<Element> &elements) {
    put(out, static_cast<uint32_t>(elements.size()));
    out.append(reinterpret_cast<const char *>(elements.data()), elements.size() * sizeof(Element));
}

// ---- reading: every read checks what is left first

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    template <typename T>
    bool get(T &value) {
        if (rest_.size() < sizeof(T))
            return false;
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }

    bool get_blob(std::string &blob) {
        uint32_t size = 0;
        if (!get(size) || rest_.size() < size)
            return false;
        blob.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return true;
    }

    // The count is checked against the bytes left before anything is
    // allocated, so a damaged count cannot ask for gigabytes.
    template <typename Element>
    bool get_elements(std::vector<Element> &elements) {
        uint32_t count = 0;
        if (!get(count) || rest_.size() / sizeof(Element) < count)
            return false;
        elements.resize(count);
        std::memcpy(elements.data(), rest_.data(), count * sizeof(Element));
        rest_.remove_prefix(count * sizeof(Element));
        return true;
    }

    bool at_end() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

bool decode_body(std::string_view body, SavedGame &game) {
    Reader in(body);
    return in.get_blob(game.map) && in.get(game.time) && in.get_blob(game.world) &&
           in.get_elements(game.delayed_fires) && in.get_elements(game.timers) && in.get_elements(game.flags) &&
           in.at_end();
}

} // namespace

std::string encode_save(const SavedGame &game) {
    std::string body;
    put_blob(body, game.map);
    put(body, game.time);
    put_blob(body, game.world);
    put_elements(body, game.delayed_fires);
    put_elements(body, game.timers);
    put_elements(body, game.flags);

    std::string out(save_magic);
    put(out, save_format_version);
    put(out, checksum(body));
    return out + body;
}

bool decode_save(std::string_view bytes, SavedGame &game, std::string &why) {
    if (bytes.size() < header_size) {
        why = "truncated";
        return false;
    }
    if (bytes.substr(0, save_magic.size()) != save_magic) {
        why = "not a dev host saved game";
        return false;
    }
    Reader header(bytes.substr(save_magic.size(), header_size - save_magic.size()));
    uint32_t version = 0;
    uint64_t sum = 0;
    header.get(version);
    header.get(sum);
    if (version != save_format_version) {
        why = "format version " + std::to_string(version) + ", this dev host reads version " +
              std::to_string(save_format_version);
        return false;
    }
    std::string_view body = bytes.substr(header_size);
    if (checksum(body) != sum) {
        why = "checksum mismatch (truncated or damaged)";
        return false;
    }
    if (!decode_body(body, game)) {
        why = "damaged contents";
        return false;
    }
    return true;
}

} // namespace devhost
