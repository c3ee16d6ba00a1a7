// world_snapshot_tests.cpp - the world in a saved game: entities come back at
// their indexes with their variables, texts and host state, into another
// string pool; damaged snapshots are refused before the world is touched.
#include "server/string_pool.h"
#include "server/world.h"
#include "server/world_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace devhost;

// Encodes a small world to bytes, decodes those bytes into a WorldSnapshot and applies the
// snapshot to a second World with its own StringPool. Both tests start from populate() and one
// slot count, which decode_world is given as well and which has to match the encoded world.
// apply_world runs only after decode_world has succeeded; on refusal decode_world returns false
// and, where the tests check it, leaves the reason in its last argument.
constexpr int32_t slots = 16;

// A world with a removed entity between two live ones.
void populate(World &world) {
    ms_entity *door = world.create("func_door");
    world.set_targetname(door, "gate");
    door->vars.origin[2] = 64.0f;
    door->vars.health = 12.5f;
    EntityState &state = world.state(world.index_of(door));
    state.open = true;
    state.use_function = "OnGate";
    state.box = {{-8, -8, 0}, {8, 8, 96}};
    state.attachments = {{1, 2, 3}, {4, 5, 6}};
    ms_entity *doomed = world.create("doomed");
    ms_entity *lamp = world.create("light");
    world.state(world.index_of(lamp)).in_world = false;
    // Removed only after the lamp exists, so the lamp already holds index 3 and index 2 is left as
    // a gap in the saved world.
    world.remove(doomed);
}

TEST(WorldSnapshot, EntitiesComeBackAtTheirIndexesIntoAnotherPool) {
    StringPool saving_pool;
    World saved(saving_pool, slots);
    populate(saved);
    std::string bytes = encode_world(saved);

    StringPool loading_pool;
    loading_pool.alloc("something else first, so handles differ");
    World loaded(loading_pool, slots);
    // Takes index 1, where the saved door belongs. The count of 3 further down (world, door, lamp)
    // shows that applying replaces what was there instead of adding to it.
    loaded.create("stale");
    WorldSnapshot snapshot;
    std::string why;
    ASSERT_TRUE(decode_world(bytes, slots, snapshot, why)) << why;
    apply_world(loaded, snapshot);

    EXPECT_EQ(loaded.count(), 3);
    ms_entity *door = loaded.find_by_string(nullptr, "targetname", "gate");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(loaded.index_of(door), 1);
    // Read through the loaded world's own pool: a handle number copied over from the saving pool
    // would name another text here.
    EXPECT_STREQ(loaded.text(door->vars.classname), "func_door");
    EXPECT_EQ(door->vars.origin[2], 64.0f);
    EXPECT_EQ(door->vars.health, 12.5f);
    const EntityState &state = loaded.state(1);
    EXPECT_TRUE(state.open);
    EXPECT_EQ(state.use_function, "OnGate");
    EXPECT_EQ(state.box.maxs.z, 96.0f);
    ASSERT_EQ(state.attachments.size(), 2u);
    EXPECT_EQ(state.attachments[1].y, 5.0f);
    EXPECT_EQ(loaded.entity(2), nullptr) << "the removed entity stays free";
    ASSERT_NE(loaded.entity(3), nullptr);
    EXPECT_FALSE(loaded.state(3).in_world);
    EXPECT_STREQ(loaded.text(loaded.world_entity()->vars.classname), "worldspawn");
}

TEST(WorldSnapshot, DamagedSnapshotsAreRefused) {
    StringPool pool;
    World world(pool, slots);
    populate(world);
    std::string bytes = encode_world(world);
    WorldSnapshot snapshot;
    std::string why;
    // Tries each proper prefix, from no bytes at all up to one byte short of the whole.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(decode_world(std::string_view(bytes).substr(0, length), slots, snapshot, why)) << length;
    // These bytes are undamaged; only the expected slot count differs, 32 against the saved 16.
    EXPECT_FALSE(decode_world(bytes, slots * 2, snapshot, why));
    EXPECT_EQ(why, "the saved world has another number of entity slots");
    std::string bad_index = bytes;
    // With 16 slots the indexes run from 0 to 15, so 16 is the smallest one out of range.
    int32_t out_of_range = slots;
    std::memcpy(bad_index.data() + 8, &out_of_range, 4); // the first entity's index
    EXPECT_FALSE(decode_world(bad_index, slots, snapshot, why));
    EXPECT_EQ(why, "damaged world: bad entity index");
}

} // namespace
