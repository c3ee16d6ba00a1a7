// api_trace_globals_tests.cpp - trace results (TraceLine, TraceHull, the
// class `traceline`) and the class `globalvars`.
#include "api_test_host.h"

#include "api/pf_trace.h"

namespace {

using ApiTrace = ApiTest;

// Checks the way from script trace calls to host calls and back, and then how script code reads
// the globals record. trace_mode is called directly without a VM; the other tests change `world`
// or `host.globals`, run Lua through run() or eval(), and compare texts, logged calls and the
// flags word sampled during the trace. Script variables set without `local` by run() persist in
// the Lua state, which is how a later eval() can look at them.
TEST(TraceMode, ScriptFlagsSelectHostModes) {
    // Flag 2 adds 1 to the mode and flag 4 adds 256, so 6 gives 257. Flags 1 and 8 do not change
    // it, and -1, with all bits set, gives 257 as well.
    struct Case {
        int32_t flags;
        int32_t mode;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 256}, {6, 257}, {7, 257}, {8, 0}, {-1, 257}};
    for (const Case &c : cases)
        EXPECT_EQ(trace_mode(c.flags), c.mode) << c.flags;
}

TEST_F(ApiTrace, TraceFlagsWordIsMarkedOnlyWhenAsked) {
    struct Case {
        const char *code;
        const char *call;
        int32_t flags_during;
    } cases[] = {
        {"TraceLine(vector(1,2,3), vector(4,5,6), 7, entity(2))", "trace_line(1,2,3,4,5,6,mode=257,#2)", 1},
        {"TraceLine(vector(), vector(), 2, nil)", "trace_line(0,0,0,0,0,0,mode=1,null)", 55},
        {"TraceHull(vector(), vector(0,0,-10), 5, 3, entity())", "trace_hull(0,0,0,0,0,-10,mode=256,hull=3,null)", 1},
    };
    for (const Case &c : cases) {
        // Set again on each pass because a marked trace leaves 0 behind. 55 differs from both 0
        // and 1, so an untouched word can be told from a written one.
        host.globals.trace_flags = 55;
        ASSERT_EQ(run(c.code), "") << c.code;
        EXPECT_EQ(take_calls(), c.call);
        EXPECT_EQ(world.trace_flags_seen, c.flags_during) << c.code;
        EXPECT_EQ(host.globals.trace_flags, c.flags_during == 1 ? 0 : 55) << c.code << ": 0 after, not restored";
    }
}

TEST_F(ApiTrace, ResultIsCopiedFromTheHostRecord) {
    ms_trace_result &r = world.trace_answer;
    // The 2 here and the -1 below show how host numbers become flags: 2 reads as 1 but -1 reads as
    // 0, so a plain test for nonzero would fail.
    r.all_solid = 2;
    r.start_solid = 0;
    r.in_open = -1;
    r.in_water = 1;
    r.fraction = 0.25f;
    r.end_pos[0] = 4.0f;
    r.plane_dist = 8.5f;
    r.plane_normal[2] = 1.0f;
    r.hit = entity(6);
    r.hit_group = 3;
    ASSERT_EQ(run("t = TraceLine(vector(), vector(), 0, nil)"), "");
    EXPECT_EQ(eval("t.allsolid, t.startlsolid, t.inopen, t.inwater, t.fraction"), "1 | 0 | 0 | 1 | 0.25");
    EXPECT_EQ(eval("t.endpos, t.plane_dist, t.plane_normal, t.hitgroup"), "(4,0,0) | 8.5 | (0,0,1) | 3");
    EXPECT_EQ(eval("t.ent"), "(entity[6]: classname=\"\", targetname=\"\")");
    // `r` refers to the world's answer, so this takes effect at the next trace; the result already
    // stored in `t` is not involved.
    r.hit = entity(0);
    EXPECT_EQ(eval("IsNullEntity(TraceLine(vector(), vector(), 0, nil).ent)"), "true") << "the world is no hit";
    EXPECT_NE(run("t.fraction = 1").find("read-only"), std::string::npos);
}

TEST_F(ApiTrace, TracelineConstructors) {
    EXPECT_EQ(eval("traceline().fraction, traceline().endpos, IsNullEntity(traceline().ent)"), "0 | (0,0,0) | true");
    world.trace_answer.fraction = 0.5f;
    EXPECT_EQ(eval("traceline(TraceLine(vector(), vector(), 0, nil)).fraction"), "0.5");
}

using ApiGlobals = ApiTest;

TEST_F(ApiGlobals, PropertiesReadTheRecordEachTime) {
    ms_globals &g = host.globals;
    g.time = 12.5f;
    g.frame_time = 0.1f;
    // Same rule as for trace flags: 2 reads as 1, and the -1 given to teamplay reads as 0.
    g.deathmatch = 2.0f;
    g.coop = 0.0f;
    g.teamplay = -1.0f;
    g.max_clients = 8;
    g.max_entities = 900;
    g.mapname = world.alloc("c1a0");
    ASSERT_EQ(run("g = globalvars()"), "");
    EXPECT_EQ(eval("g.time, g.deathmatch, g.coop, g.teamplay, g.maxClients, g.maxEntities, g.mapname"),
              "12.5 | 1 | 0 | 0 | 8 | 900 | c1a0");
    // `g` was created before this change, so a copy taken in globalvars() would still answer 12.5.
    g.time = 13.0f;
    world.entity_count_answer = 40;
    EXPECT_EQ(eval("g.time, g.numEntities"), "13 | 40");
    EXPECT_NE(run("g.time = 1").find("read-only"), std::string::npos);
    EXPECT_EQ(host.console, "");
}

TEST_F(ApiGlobals, MissingRecordIsFatalAndReadsZero) {
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, nullptr), 1);
    // The script itself succeeds: the missing record is reported through the console and a
    // disconnect command, not as a Lua error.
    ASSERT_EQ(run("g = globalvars()"), "");
    EXPECT_EQ(host.console, "*** VM ERROR: globals were not set\n\n");
    EXPECT_EQ(host.commands, std::vector<std::string>{"disconnect\n"});
    EXPECT_EQ(eval("g.time, g.deathmatch, g.maxClients, g.mapname"), "0 | 0 | 0 | ");
    EXPECT_EQ(run("TraceLine(vector(), vector(), 1, nil)"), "") << "no record to mark: the trace still runs";
}

} // namespace
