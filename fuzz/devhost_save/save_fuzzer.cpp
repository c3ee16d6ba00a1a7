// save_fuzzer.cpp - arbitrary bytes as a saved game of the dev host.
//
// The first byte picks the reader: the whole file as it is (header checks),
// the file with a header made valid for it (so the body's own checks are
// reached past the checksum), or a world snapshot decoded and applied to a
// small world. Every path must refuse or accept without reading past the
// input or allocating without bound.
#include "server/save_file.h"
#include "server/string_pool.h"
#include "server/world.h"
#include "server/world_snapshot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Entity slots of the fuzzed world: small, so applying stays fast.
constexpr int32_t fuzz_world_slots = 8;
// Pool of the fuzzed world: room for every text one input can hold.
constexpr size_t fuzz_pool_bytes = size_t{1} << 20;

std::string with_valid_header(std::string_view body) {
    std::string file("NWSAVE\0\0", 8);
    uint32_t version = devhost::save_format_version;
    uint64_t sum = devhost::save_checksum(body);
    file.append(reinterpret_cast<const char *>(&version), sizeof version);
    file.append(reinterpret_cast<const char *>(&sum), sizeof sum);
    return file.append(body);
}

void fuzz_world(std::string_view bytes) {
    devhost::StringPool pool(fuzz_pool_bytes);
    devhost::World world(pool, fuzz_world_slots);
    devhost::WorldSnapshot snapshot;
    std::string why;
    if (devhost::decode_world(bytes, fuzz_world_slots, snapshot, why))
        devhost::apply_world(world, snapshot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    devhost::SavedGame game;
    std::string why;
    switch (data[0] % 3) {
    case 0:
        devhost::decode_save(rest, game, why);
        break;
    case 1:
        if (devhost::decode_save(with_valid_header(rest), game, why))
            fuzz_world(game.world);
        break;
    default:
        fuzz_world(rest);
        break;
    }
    return 0;
}
