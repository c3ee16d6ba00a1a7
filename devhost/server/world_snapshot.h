// world_snapshot.h - the dev host's world in a saved game: every entity in
// use with its variables, its texts and what the host keeps beside it.
//
// Texts travel as texts, not as string handles: a handle is an offset into
// the string pool of the process that saved, so restoring allocates each text
// again. Entities keep their indexes, which saved delayed firings name.
//
// Restoring is two steps so that a damaged snapshot changes nothing:
// decode_world checks everything into a WorldSnapshot, apply_world then
// replaces the world's contents with it.
#pragma once

#include "server/world.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

// The entity variables that hold string handles, in the order they are saved.
constexpr std::array<const char *, 7> saved_text_fields = {"classname", "globalname", "model", "target",
                                                           "targetname", "netname", "message"};

struct SavedEntity {
    int32_t index = 0;
    ms_entity record{};
    std::array<std::string, saved_text_fields.size()> texts;
    EntityState state;
};

struct WorldSnapshot {
    int32_t capacity = 0;
    std::vector<SavedEntity> entities;
};

std::string encode_world(const World &world);

// False with `why` for a damaged snapshot, a world of another capacity, an
// entity index out of range or given twice, or an entity the world must not
// take (entity_problem: numbers that are not finite, an inverted box, a use
// function that is no function name).
bool decode_world(std::string_view bytes, int32_t capacity, WorldSnapshot &snapshot, std::string &why);

void apply_world(World &world, const WorldSnapshot &snapshot);

// What keeps a running world from being saved so that it loads again (the
// checks decode_world makes), naming the entity; empty when nothing does.
std::string world_problem(const World &world);

// Bytes the snapshot's texts take in a string pool (at most: equal texts
// share one copy).
size_t text_bytes(const WorldSnapshot &snapshot);

} // namespace devhost
