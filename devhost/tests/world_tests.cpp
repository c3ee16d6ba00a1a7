// world_tests.cpp - the dev host's world: level files, searches, traces,
// floors, target firing and the table slots' handle checks.
#include "console.h"
#include "server/level_file.h"
#include "server/level_loader.h"
#include "server/target_firing.h"
#include "server/world.h"
#include "server/world_slots.h"
#include "server/world_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace devhost;

// Builds a small world from level text and checks what the dev host's functions report about it.
// spawn() parses the text and puts its entities into the fixture's world; the tests then look
// entities up by name and run searches, traces, floor checks, target firing or the host table's
// slots against them. World, strings and console are fresh for each test, so entity indexes follow
// from the order of the level text, with the world itself at 0.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { console.set_echo(false); }

    // Spawns the entities of a level text; the parse and spawn problems.
    std::vector<std::string> spawn(const std::string &text) {
        LevelParse parsed = parse_level(text, "test.ent");
        // Spawning appends to the list the parser has already filled, so all parse problems come
        // before the spawn problems, whatever their line numbers.
        for (const LevelEntity &e : parsed.entities)
            spawn_entity(world, e, "test.ent", parsed.errors);
        return parsed.errors;
    }

    int32_t index(const char *targetname) { return world.index_of(world.find_by_string(nullptr, "targetname", targetname)); }

    // The empty Box makes this a trace of a point; skip names an entity the trace passes through.
    ms_trace_result line(Vec3 a, Vec3 b, int32_t mode = 0, const ms_entity *skip = nullptr) {
        return trace(world, {a, b, Box{}, mode, skip});
    }

    // Declared before the world, which is constructed with it: members are initialised in order of
    // declaration and destroyed in reverse.
    StringPool strings;
    World world{strings, 64};
    Console console;
};

// Spawns as crate 1, dog 2 and pool 3. Boxes are relative to the origin, so the crate covers x 84
// to 116 and z 0 to 32, the dog x 184 to 216, and the pool y 250 to 350 and z 0 to 40. The numbers
// expected in the tests come from these faces.
const char *const crate_level = R"(// two crates and a pool
{
classname func_wall
targetname crate
origin 100 0 0
mins -16 -16 0
maxs 16 16 32
solid 3
texture wood01
attachment 0 0 40
}
{
classname monster_dog
targetname dog
origin 200 0 0
mins -16 -16 0
maxs 16 16 32
solid 3
}
{
classname func_water
targetname pool
origin 0 300 0
mins -50 -50 0
maxs 50 50 40
contents water
}
)";

TEST_F(WorldTest, LevelFileProblemsNameFileAndLine) {
    std::vector<std::string> errors = spawn("key outside\n{\nclassname a\nhealth lots\nbogus 1\norigin 1 2\nflags\n"
                                            "use bad(code)\n}\n}\n{\ntargetname nameless\n}\n{\nclassname b\n");
    // The first four come from the parser and the rest from spawning, each group in line order. A
    // bad value or unknown key costs only that key, so entity a still spawns; b, which is never
    // closed, does not.
    std::vector<std::string> expected = {
        "test.ent:1: a key outside an entity",
        "test.ent:7: the key 'flags' has no value",
        "test.ent:10: '}' without an entity",
        "test.ent:15: the entity begun on line 14 has no closing '}'",
        "test.ent:4: bad value \"lots\" for health; ignored",
        "test.ent:5: unknown key bogus; ignored",
        "test.ent:6: bad value \"1 2\" for origin; ignored",
        "test.ent:8: bad value \"bad(code)\" for use; ignored",
        "test.ent:11: an entity without a classname is not spawned",
    };
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(world.count(), 2) << "the world and the one entity with a classname";
}

TEST_F(WorldTest, SpawnedFieldsAndSearches) {
    ASSERT_EQ(spawn(crate_level), std::vector<std::string>{});
    const ms_entity *crate = world.entity(index("crate"));
    ASSERT_NE(crate, nullptr);
    EXPECT_STREQ(world.text(crate->vars.classname), "func_wall");
    EXPECT_EQ(crate->vars.origin[0], 100.0f);
    EXPECT_EQ(crate->vars.solid, 3);
    EXPECT_EQ(world.find_by_string(nullptr, "classname", "monster_dog"), world.entity(index("dog")));
    EXPECT_EQ(world.find_by_string(crate, "targetname", "crate"), nullptr) << "searches continue after the start";
    EXPECT_EQ(world.find_by_string(nullptr, "health", "0"), nullptr) << "only text fields are searched";
    // The distance is measured to the box and not to the origin: 130 - 116 = 14 is within 15,
    // while the crate's origin is 30 away in x.
    EXPECT_EQ(world.find_in_sphere(nullptr, Vec3{130, 0, 10}, 15), crate) << "14 units from the crate's side";
    EXPECT_EQ(world.find_in_sphere(crate, Vec3{130, 0, 10}, 15), nullptr);
    // A pointer that is not one of the world's entities gives -1, not an index computed from the
    // address.
    EXPECT_EQ(world.index_of(reinterpret_cast<const ms_entity *>(&strings)), -1);
}

TEST_F(WorldTest, TracesHitTheGroundAndBoxes) {
    spawn(crate_level);
    ms_trace_result down = line({0, 0, 100}, {0, 0, -100});
    EXPECT_EQ(down.fraction, 0.5f);
    EXPECT_EQ(down.end_pos[2], 0.0f);
    EXPECT_EQ(down.plane_normal[2], 1.0f);
    EXPECT_EQ(down.hit, world.world_entity());
    EXPECT_EQ(down.in_open, 1);

    ms_trace_result across = line({0, 0, 10}, {300, 0, 10});
    // The ray meets the crate's near face at x = 84 of the 300 units it travels.
    EXPECT_FLOAT_EQ(across.fraction, 84.0f / 300.0f);
    EXPECT_EQ(across.plane_normal[0], -1.0f);
    EXPECT_EQ(across.hit, world.entity(index("crate")));
    // The plane distance is the normal times the hit point: -1 * 84.
    EXPECT_EQ(across.plane_dist, -84.0f);

    EXPECT_EQ(line({0, 0, 10}, {300, 0, 10}, 0, world.entity(index("crate"))).hit, world.entity(index("dog")));
    // Starts beyond the crate's far face at 116, so only the dog is in the way, and this mode
    // passes through it.
    EXPECT_EQ(line({150, 0, 10}, {300, 0, 10}, trace_ignore_monsters).fraction, 1.0f);

    // Both ends lie within the crate's z range of 0 to 32, so the trace never gets out of the
    // solid.
    ms_trace_result inside = line({100, 0, 10}, {100, 0, 20});
    EXPECT_EQ(inside.all_solid, 1);
    EXPECT_EQ(inside.start_solid, 1);
    EXPECT_EQ(inside.fraction, 0.0f);

    ms_trace_result wet = line({0, 300, 10}, {0, 300, 20});
    EXPECT_EQ(wet.in_water, 1);
    EXPECT_EQ(wet.in_open, 0);
    EXPECT_EQ(wet.fraction, 1.0f) << "water does not stop a trace";

    ms_trace_result hull = trace(world, {{0, 0, 100}, {0, 0, 0}, hull_box(1), 0, nullptr});
    // The hull reaches 36 below its origin, so the origin stops at 36 when the bottom touches z =
    // 0.
    EXPECT_EQ(hull.end_pos[2], 36.0f) << "a standing hull stops with its feet on the ground";
}

TEST_F(WorldTest, ContentsFloorsAndTextures) {
    spawn(crate_level);
    EXPECT_EQ(point_contents(world, {0, 0, -1}), Contents::solid);
    EXPECT_EQ(point_contents(world, {0, 300, 1}), Contents::water);
    EXPECT_EQ(point_contents(world, {100, 0, 1}), Contents::solid);
    EXPECT_EQ(point_contents(world, {0, 0, 1}), Contents::empty);

    int32_t crate = index("crate");
    EXPECT_TRUE(on_floor(world, crate));
    world.set_origin(world.entity(crate), Vec3{100, 0, 50});
    EXPECT_FALSE(on_floor(world, crate));
    // The ground is 50 units below, within the 256 that a drop may cover; from 500, further down,
    // it is out of reach and the call fails.
    EXPECT_TRUE(drop_to_floor(world, crate));
    EXPECT_EQ(world.entity(crate)->vars.origin[2], 0.0f);
    world.set_origin(world.entity(crate), Vec3{100, 0, 500});
    EXPECT_FALSE(drop_to_floor(world, crate)) << "nothing within 256 units";

    EXPECT_EQ(trace_texture(world, 0, {0, 0, 10}, {0, 0, -10}), std::string("ground"));
    EXPECT_EQ(trace_texture(world, 0, {0, 0, 10}, {0, 0, 5}), nullptr);
    // Puts the crate back on the ground; left at 500, its box would be far above the ray at z =
    // 10.
    world.set_origin(world.entity(crate), Vec3{100, 0, 0});
    EXPECT_EQ(trace_texture(world, crate, {0, 0, 10}, {200, 0, 10}), std::string("wood01"));
    EXPECT_EQ(trace_texture(world, index("dog"), {0, 0, 10}, {300, 0, 10}), nullptr) << "no texture given";
}

TEST_F(WorldTest, AngleVectors) {
    Vec3 f, r, u;
    // The angles are pitch, yaw and roll in degrees. A yaw of 90 turns forward from +x to +y, and
    // right from -y to +x.
    angle_vectors({0, 90, 0}, f, r, u);
    EXPECT_NEAR(f.y, 1.0f, 1e-6);
    EXPECT_NEAR(r.x, 1.0f, 1e-6);
    EXPECT_NEAR(u.z, 1.0f, 1e-6);
    angle_vectors({-90, 0, 0}, f, r, u);
    EXPECT_NEAR(f.z, 1.0f, 1e-6) << "negative pitch looks up";
}

TEST_F(WorldTest, FiringTriggersByNameRunsScriptsAndStopsRunawayNesting) {
    spawn("{\nclassname func_door\ntargetname gate\nmins 0 0 0\nmaxs 8 64 100\nuse OnGate\n}\n"
          "{\nclassname trigger_relay\ntargetname gate\n}\n");
    TargetFiring firing(world, console);
    std::vector<std::string> runs;
    firing.set_script_runner([&](int32_t i, const std::string &code) {
        runs.push_back(std::to_string(i) + ": " + code);
        // Each nested call finds the door again and runs its script once more, until the depth
        // limit refuses the next one. The relay has no use code and adds no runs, so there is
        // exactly one run per level.
        firing.fire("gate", world.entity(i), 0, 0.0f); // fires itself again: runaway
    });
    // Both entities named gate count, the relay too, though it has no script. Fires nested inside
    // the runner are not added to this result.
    EXPECT_EQ(firing.fire("gate", world.entity(2), 3, 0.5f), 2);
    EXPECT_EQ(runs.size(), static_cast<size_t>(TargetFiring::max_fire_depth));
    EXPECT_EQ(runs.front(), "1: OnGate(this, entity(2), 3, 0.5)");
    EXPECT_NE(console.log().find("devhost: fire gate #1 (func_door) by #2, code 3, value 0.5\n"), std::string::npos);
    EXPECT_NE(console.log().find("devhost: fire_targets \"gate\" nested 16 deep; not fired\n"), std::string::npos);
    EXPECT_EQ(firing.fire(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(firing.fire("nobody", nullptr, 0, 0), 0);
}

TEST_F(WorldTest, DoorsOpenAndClose) {
    spawn("{\nclassname func_door\ntargetname gate\nmins 0 0 0\nmaxs 8 64 100\n}\n");
    TargetFiring firing(world, console);
    firing.fire("gate", nullptr, 0, 0);
    // With no use code, firing moves the door itself: up by 100, which matches its box height of 0
    // to 100, and back down on the next fire.
    EXPECT_EQ(world.entity(1)->vars.origin[2], 100.0f);
    firing.fire("gate", nullptr, 0, 0);
    EXPECT_EQ(world.entity(1)->vars.origin[2], 0.0f);
}

TEST_F(WorldTest, SlotsTreatForeignHandlesAsNoEntity) {
    spawn(crate_level);
    ms_host_table table{};
    TargetFiring firing(world, console);
    install_world_slots(table, world, firing, console);
    // The address of an unrelated object stands in for a handle that does not belong to this
    // world.
    auto *foreign = reinterpret_cast<ms_entity *>(&table);
    EXPECT_EQ(table.entity_index(foreign), -1);
    EXPECT_EQ(table.entity_on_floor(foreign), 0);
    EXPECT_EQ(table.entity_in_world(nullptr), 0);
    const float somewhere[3] = {1, 2, 3};
    table.set_origin(foreign, somewhere); // ignored, no crash
    EXPECT_EQ(table.find_entity_by_string(foreign, "targetname", "crate"), world.entity(1)) << "a foreign start is no start";
    EXPECT_EQ(table.find_entity_by_string(nullptr, nullptr, "crate"), nullptr);
    float origin[3], angles[3];
    table.get_attachment(world.entity(1), 0, origin, angles);
    // The attachment's offset 0 0 40 is added to the crate's origin, whose z is 0.
    EXPECT_EQ(origin[2], 40.0f);
    table.get_attachment(world.entity(1), 7, origin, angles);
    EXPECT_EQ(origin[2], 0.0f) << "no such attachment: the origin";
    table.entity_leave_world(world.entity(1));
    EXPECT_EQ(table.entity_in_world(world.entity(1)), 0);
    // The ray ends at 150, short of the dog at 184, so only the crate could have stopped it.
    EXPECT_EQ(line({0, 0, 10}, {150, 0, 10}).fraction, 1.0f) << "out of the world: traces pass";
    table.entity_leave_world(world.world_entity());
    EXPECT_EQ(table.entity_in_world(world.world_entity()), 1) << "the world stays";
    table.show_message(nullptr, nullptr);
    EXPECT_NE(console.log().find("[message] \n"), std::string::npos);
    // World, crate, dog and pool: an entity that has left the world still keeps its slot and is
    // counted.
    EXPECT_EQ(table.entity_count(), 4);
}

} // namespace
