// save_file.cpp - encoding and checking the dev host's saved-game files.
#include "server/save_file.h"

#include "server/byte_reader.h"
#include "server/byte_writer.h"

#include <cmath>

namespace devhost {

namespace {

// Turns a SavedGame into one byte string and back. encode_save builds the body first because the
// header carries its checksum; decode_save tests size, magic, version, checksum, body and finite
// numbers in that order, and the first failure gives the reason. encode_save does not call
// saved_game_problem, so its caller has to. The magic's explicit length keeps the two trailing
// zero bytes.
constexpr std::string_view save_magic{"NWSAVE\0\0", 8};
constexpr size_t header_size = 8 + 4 + 8; // magic, version, checksum

// FNV-1a, 64 bits: enough to notice a damaged file.
constexpr uint64_t fnv_offset = 14695981039346656037ull;
constexpr uint64_t fnv_prime = 1099511628211ull;

// Reads must follow the order of the puts in encode_save. The first failed read ends the chain
// with the game partly filled, and at_end refuses surplus bytes.
bool decode_body(std::string_view body, SavedGame &game) {
    ByteReader in(body);
    return in.get_blob(game.map) && in.get(game.time) && in.get_blob(game.world) &&
           in.get_records(game.delayed_fires) && in.get_records(game.timers) && in.get_records(game.flags) &&
           in.at_end();
}

// Reports only the first bad element, counted from 0: an infinite due time in the second timer
// gives "timer 1: ...".
template <typename Element>
std::string late_problem(const std::vector<Element> &elements, const char *kind) {
    for (size_t i = 0; i < elements.size(); ++i)
        if (!std::isfinite(elements[i].due))
            return std::string(kind) + " " + std::to_string(i) + ": its time is not a finite number";
    return {};
}

} // namespace

std::string saved_game_problem(const SavedGame &game) {
    if (!std::isfinite(game.time))
        return "the saved time is not a finite number";
    for (size_t i = 0; i < game.delayed_fires.size(); ++i)
        if (!std::isfinite(game.delayed_fires[i].value))
            return "delayed firing " + std::to_string(i) + ": its value is not a finite number";
    std::string problem = late_problem(game.delayed_fires, "delayed firing");
    return problem.empty() ? late_problem(game.timers, "timer") : problem;
}

uint64_t save_checksum(std::string_view body) {
    uint64_t hash = fnv_offset;
    // The byte must be unsigned: a negative char would sign-extend and flip the hash's upper bits.
    // An empty body yields fnv_offset.
    for (unsigned char c : body) {
        hash ^= c;
        hash *= fnv_prime;
    }
    return hash;
}

std::string encode_save(const SavedGame &game) {
    ByteWriter body;
    body.put_blob(game.map);
    body.put(game.time);
    body.put_blob(game.world);
    body.put_records(game.delayed_fires);
    body.put_records(game.timers);
    body.put_records(game.flags);

    ByteWriter header;
    header.put(save_format_version);
    header.put(save_checksum(body.bytes()));
    return std::string(save_magic) + header.bytes() + body.bytes();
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
    // Covers the 12 bytes after the magic; the size test above guarantees them, so the two reads
    // go unchecked.
    ByteReader header(bytes.substr(save_magic.size(), header_size - save_magic.size()));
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
    if (save_checksum(body) != sum) {
        why = "checksum mismatch (truncated or damaged)";
        return false;
    }
    if (!decode_body(body, game)) {
        why = "damaged contents";
        return false;
    }
    // Success is an empty reason, so this also clears any text the caller left in why.
    why = saved_game_problem(game);
    return why.empty();
}

} // namespace devhost
