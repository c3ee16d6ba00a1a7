// raw_host_test.cpp - a game server of another make, as far as mapscript can
// tell: it is written to the published 32-bit byte layout of the boundary
// (41 words of host table, the globals record, entity records, the save
// element records) with plain words and byte offsets, and never sees the
// library's own header. It loads plugins/mapscript.so by path, hands over the
// table and globals, runs a level whose script passes vectors to the host by
// address, saves the pending work and reads the element records back by
// offset.
//
// Built and run in 32-bit builds only: on 64 bits the published layout is not
// the one the library uses.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The tests build a world of raw bytes, open the library and fill a table of words with the
// addresses of C functions. Calls into the library come back through those functions, which find
// the world by a file-wide pointer, read and write it by offset and log their arguments for the
// checks. The world must be started and the pointer set before the library is given the table, and
// the table must be given before a script is loaded. Addresses are stored in 32-bit words
// throughout, so a build with wider pointers is stopped here.
static_assert(sizeof(void *) == 4, "the published layout is the 32-bit one");

namespace {

// ---- the published layout, in bytes and words ------------------------------
constexpr std::uint32_t table_bytes = 164;
constexpr int table_words = 41;
// Each number is a word index into the table. Word 0 holds the table's size, so functions start at
// 1; fire_targets in word 25 lies at byte 100.
enum Slot {
    con_printf = 1, cvar_get = 3, load_file = 5, free_file = 6, server_command = 13,
    alloc_string = 15, find_entity_by_string = 16, find_entity_in_sphere = 17, entity_index = 18,
    entity_of_index = 19, entity_by_number = 20, trace_line = 22, angle_vectors = 24, fire_targets = 25,
    set_origin = 28, point_contents = 30,
};
constexpr std::size_t globals_bytes = 156;
constexpr std::size_t g_time = 0, g_frame_time = 4, g_mapname = 12, g_trace_flags = 132, g_max_entities = 148,
                      g_string_base = 152;
constexpr std::size_t entity_bytes = 636;
// Vectors are three floats in a row: origin has x at 136, y at 140 and z at 144.
constexpr std::size_t e_classname = 128, e_origin = 136, e_velocity = 160, e_angles = 208, e_targetname = 588;
constexpr std::size_t trace_bytes = 56;
constexpr std::size_t t_fraction = 16, t_end_pos = 20, t_hit = 48;
// Save elements: delayed firing 80 bytes, timer 132, flag 72.
constexpr std::size_t fire_bytes = 80, fire_activator = 64, fire_code = 68, fire_value = 72, fire_due = 76;
// The function name fills the first 128 bytes and the due time the last 4, which makes 132.
constexpr std::size_t timer_bytes = 132, timer_due = 128;
// 64 bytes of name and two 4-byte integers make 72.
constexpr std::size_t flag_bytes = 72, flag_value = 64, flag_expiration = 68;

// Copying bytes avoids reading the array through a pointer of another type, which C++ does not
// allow, and works at any alignment. T must be trivially copyable.
template <typename T> T get(const unsigned char *base, std::size_t offset) {
    T value;
    std::memcpy(&value, base + offset, sizeof value);
    return value;
}
template <typename T> void put(unsigned char *base, std::size_t offset, T value) {
    std::memcpy(base + offset, &value, sizeof value);
}
std::uint32_t word_of(const void *address) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)); }

// ---- the world ------------------------------------------------------------
constexpr char script[] = R"(
hero = FindEntityByClassname(nil, "player")
door = FindEntityByTargetname(nil, "door")
local o = hero.origin
ConPrint("map " .. globalvars().mapname .. " hero " .. o.x .. " " .. o.y .. " " .. o.z)
local forward = AngleVectors(hero.angles)
local sight = TraceLine(hero.origin, hero.origin + forward * 100, 3, hero)
ConPrint("sight " .. sight.fraction .. " " .. sight.endpos.y .. " " .. tostring(IsNullEntity(sight.ent)))
SetOrigin(door, door.origin + vector(0, 0, 64))
hero.velocity = vector(1.5, -2.5, 3.25)
near = FindEntityInSphere(nil, vector(10, 20, 30), 48)
ConPrint("contents " .. PointContents(vector(7, 8, 9)))
FireTargetsDelayed("bell", hero, 3, 0.5, 0.25)
CallFunction("Later", 2)
flags.SetInteger("visits", 7, 4)
function Later() ConPrint("later") end
)";

struct World {
    unsigned char globals[globals_bytes] = {};
    unsigned char entities[3][entity_bytes] = {}; // 0 world, 1 player, 2 door
    // Name fields left at zero in the entity records thus read as an empty string, and the search
    // can compare them like the others.
    std::string strings = std::string(1, '\0');    // handle 0 is ""
    std::vector<std::string> console;
    std::vector<std::vector<float>> vectors;       // every vector the host got, in order
    std::vector<std::string> fired;
    float radius = 0;
    // -1 differs from the values the test expects, so a trace that never happened cannot pass.
    std::int32_t trace_mode = -1, trace_flags_during = -1;

    std::int32_t intern(const char *text) {
        // The handle is the offset at which the text will begin, so it is taken before appending.
        // After the leading zero byte, "c1a0" gets 1, "player" 6, "func_door" 13 and "door" 23.
        const auto handle = static_cast<std::int32_t>(strings.size());
        strings.append(text).push_back('\0');
        return handle;
    }
    void start() {
        strings.reserve(4096); // the string base must not move
        // Written once, so the strings must stay within the reserved 4096 characters; a
        // reallocation would leave this word pointing at freed memory.
        put<std::uint32_t>(globals, g_string_base, word_of(strings.data()));
        put<std::int32_t>(globals, g_mapname, intern("c1a0"));
        put<std::int32_t>(globals, g_max_entities, 3);
        put<float>(globals, g_frame_time, 0.1f);
        put<std::int32_t>(entities[1], e_classname, intern("player"));
        put<std::int32_t>(entities[2], e_classname, intern("func_door"));
        put<std::int32_t>(entities[2], e_targetname, intern("door"));
        const float hero_origin[3] = {100, 200, 300}, hero_angles[3] = {0, 90, 0}, door_origin[3] = {-8, 16, 0};
        std::memcpy(entities[1] + e_origin, hero_origin, sizeof hero_origin);
        std::memcpy(entities[1] + e_angles, hero_angles, sizeof hero_angles);
        std::memcpy(entities[2] + e_origin, door_origin, sizeof door_origin);
    }
    // The three floats are copied, because the pointer belongs to the caller and the list is read
    // long after the call.
    void keep(const float *v) { vectors.push_back({v[0], v[1], v[2]}); }
    int index_of(const unsigned char *entity) const {
        // Only the exact start of a record matches; null or an address inside a record gives -1.
        for (int i = 0; i < 3; ++i)
            if (entity == entities[i])
                return i;
        return -1;
    }
};
World *world = nullptr;

// ---- host functions: C calling convention, vectors by address -------------
extern "C" {
void host_con_printf(const char *format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // One entry per call, newline included, which is why the expected lines end in one.
    world->console.emplace_back(line);
}
void *host_cvar_get(const char *) { return nullptr; }
void *host_load_file(const char *path, std::int32_t *length) {
    if (std::strcmp(path, "scripts/raw.lua") != 0)
        return nullptr;
    // sizeof script counts the terminating zero, so the copy is a proper C string while the
    // reported length is one less.
    char *copy = static_cast<char *>(std::malloc(sizeof script));
    std::memcpy(copy, script, sizeof script);
    if (length)
        *length = static_cast<std::int32_t>(sizeof script - 1);
    return copy;
}
void host_free_file(void *buffer) { std::free(buffer); }
// Commands share the console list, so an unexpected one, such as after a script error, breaks the
// exact comparison of the console.
void host_server_command(const char *line) { world->console.emplace_back(std::string("cmd ") + line); }
std::int32_t host_alloc_string(const char *text) { return world->intern(text); }
void *host_find_entity_by_string(unsigned char *start, const char *field, const char *value) {
    // Any field other than classname is treated as targetname, which covers the two searches the
    // script makes.
    const std::size_t offset = std::strcmp(field, "classname") == 0 ? e_classname : e_targetname;
    // The search resumes after start: from the player at 1 it goes on at 2. A null start begins at
    // 1 and leaves out the world.
    for (int i = start ? world->index_of(start) + 1 : 1; i < 3; ++i)
        if (std::strcmp(world->strings.data() + get<std::int32_t>(world->entities[i], offset), value) == 0)
            return world->entities[i];
    return nullptr;
}
void *host_find_entity_in_sphere(unsigned char *start, const float *centre, float radius) {
    world->keep(centre);
    world->radius = radius;
    // The door is found once and a continued search ends. Distance is not tested; the centre and
    // radius are only recorded for the checks.
    return start ? nullptr : world->entities[2];
}
std::int32_t host_entity_index(unsigned char *entity) { return world->index_of(entity); }
void *host_entity_of_index(std::int32_t index) { return index >= 0 && index < 3 ? world->entities[index] : nullptr; }
void *host_entity_by_number(std::int32_t) { return world->entities[0]; }
void host_trace_line(const float *start, const float *end, std::int32_t mode, unsigned char *skip,
                     unsigned char *out) {
    world->keep(start);
    world->keep(end);
    world->trace_mode = mode;
    // Read during the call, because the library sets the word back to 0 once the trace returns.
    world->trace_flags_during = get<std::int32_t>(world->globals, g_trace_flags);
    std::memset(out, 0, trace_bytes);
    put<float>(out, t_fraction, 0.25f);
    // A quarter of the way, to agree with the fraction 0.25: y runs from 200 to 300 and gives 225,
    // the number the script prints.
    const float end_pos[3] = {start[0] + (end[0] - start[0]) / 4, start[1] + (end[1] - start[1]) / 4,
                              start[2] + (end[2] - start[2]) / 4};
    std::memcpy(out + t_end_pos, end_pos, sizeof end_pos);
    // The door is reported as hit only if the player arrives as the entity to skip, so the
    // script's "false" for a null entity also proves that this argument got through.
    put<std::uint32_t>(out, t_hit, skip == world->entities[1] ? word_of(world->entities[2]) : 0);
}
void host_angle_vectors(const float *angles, float *forward, float *right, float *up) {
    world->keep(angles);
    // Fixed axes keep the numbers exact, free of sine and cosine rounding. With forward (0, 1, 0)
    // the script's trace ends at (100, 300, 300).
    const float f[3] = {0, 1, 0}, r[3] = {1, 0, 0}, u[3] = {0, 0, 1};
    std::memcpy(forward, f, sizeof f);
    std::memcpy(right, r, sizeof r);
    std::memcpy(up, u, sizeof u);
}
std::int32_t host_fire_targets(const char *target, unsigned char *activator, std::int32_t code, float value) {
    // Flattened to text so that one comparison covers all four arguments; to_string prints six
    // decimals, hence "0.500000".
    world->fired.push_back(std::string(target) + " " + std::to_string(world->index_of(activator)) + " " +
                           std::to_string(code) + " " + std::to_string(value));
    return 1;
}
void host_set_origin(unsigned char *entity, const float *origin) {
    world->keep(origin);
    // Three floats are 12 bytes. Storing them lets the test find the door's new height in the
    // entity record afterwards.
    std::memcpy(entity + e_origin, origin, 12);
}
std::int32_t host_point_contents(const float *point) {
    world->keep(point);
    return -3;
}
}

using GiveFn = std::int32_t (*)(const std::uint32_t *, unsigned char *);
using NameFn = std::int32_t (*)(const char *);
using VoidFn = std::int32_t (*)();
using SaveBeginFn = std::int32_t (*)(std::int32_t *, std::int32_t *, std::int32_t *);
using SaveElementFn = std::int32_t (*)(std::int32_t, std::int32_t, void *);

class RawHost : public ::testing::Test {
protected:
    void SetUp() override {
        world_.start();
        // Set before any library call, since the host functions use the pointer without a null
        // test.
        world = &world_;
        // RTLD_NOW resolves the library's functions here, so an unresolved one fails the open
        // instead of a later call. RTLD_LOCAL keeps its names from serving libraries loaded
        // afterwards.
        library_ = dlopen(NW_PLUGIN_DIR "/mapscript.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        give_ = entry<GiveFn>("VM_GiveFuncPtrs");
        load_ = entry<NameFn>("VM_LoadScript");
        think_ = entry<VoidFn>("VM_Think");
        save_begin_ = entry<SaveBeginFn>("VM_Save_Begin");
        save_element_ = entry<SaveElementFn>("VM_Save_Element");
        // The table is filled but not handed over, so that a test can first offer it with other
        // sizes.
        fill_table();
    }
    void TearDown() override {
        // TearDown also runs when SetUp failed, and then there may be no library to close. Closing
        // comes before the pointer is cleared, so a host call made while unloading still finds the
        // world.
        if (library_)
            dlclose(library_);
        world = nullptr;
    }
    // dlsym returns an untyped address, so T has to match the exported function exactly; the
    // compiler cannot check it.
    template <typename T> T entry(const char *name) { return reinterpret_cast<T>(dlsym(library_, name)); }
    // The cast to a plain word drops the function's type, so a host function whose parameters do
    // not fit its slot would show only when it is called.
    void slot(Slot s, const void *function) { table_[s] = word_of(function); }
    void fill_table() {
        table_[0] = table_bytes;
        slot(con_printf, reinterpret_cast<const void *>(&host_con_printf));
        slot(cvar_get, reinterpret_cast<const void *>(&host_cvar_get));
        slot(load_file, reinterpret_cast<const void *>(&host_load_file));
        slot(free_file, reinterpret_cast<const void *>(&host_free_file));
        slot(server_command, reinterpret_cast<const void *>(&host_server_command));
        slot(alloc_string, reinterpret_cast<const void *>(&host_alloc_string));
        slot(find_entity_by_string, reinterpret_cast<const void *>(&host_find_entity_by_string));
        slot(find_entity_in_sphere, reinterpret_cast<const void *>(&host_find_entity_in_sphere));
        slot(entity_index, reinterpret_cast<const void *>(&host_entity_index));
        slot(entity_of_index, reinterpret_cast<const void *>(&host_entity_of_index));
        slot(entity_by_number, reinterpret_cast<const void *>(&host_entity_by_number));
        slot(trace_line, reinterpret_cast<const void *>(&host_trace_line));
        slot(angle_vectors, reinterpret_cast<const void *>(&host_angle_vectors));
        slot(fire_targets, reinterpret_cast<const void *>(&host_fire_targets));
        slot(set_origin, reinterpret_cast<const void *>(&host_set_origin));
        slot(point_contents, reinterpret_cast<const void *>(&host_point_contents));
    }
    // The library gets the globals once, by address, so writing the time here is enough for it to
    // see the new value.
    void set_time(float t) { put<float>(world_.globals, g_time, t); }

    World world_;
    void *library_ = nullptr;
    std::uint32_t table_[table_words] = {};
    GiveFn give_ = nullptr;
    NameFn load_ = nullptr;
    VoidFn think_ = nullptr;
    SaveBeginFn save_begin_ = nullptr;
    SaveElementFn save_element_ = nullptr;
};

TEST_F(RawHost, OnlyATableOfExactly164BytesIsAccepted) {
    ASSERT_NE(give_, nullptr);
    // One byte more, one word less: refused, whatever the rest holds.
    for (std::uint32_t size : {165u, 160u, 0u, 328u}) {
        // Only the size word changes between attempts; the function words stay valid, so a refusal
        // can come from the size alone.
        table_[0] = size;
        EXPECT_EQ(give_(table_, world_.globals), 0) << size;
    }
    // The same table passes once its size is right, which also shows that the refused attempts
    // leave nothing behind that blocks a later one.
    table_[0] = table_bytes;
    EXPECT_EQ(give_(table_, world_.globals), 1);
}

TEST_F(RawHost, RunsALevelWithVectorsByAddressAndSavesByOffset) {
    ASSERT_EQ(give_(table_, world_.globals), 1);
    // Set before the load, because the script's delays count from this time: 10 + 0.25 for the
    // firing and 10 + 2 for the timer.
    set_time(10.0f);
    ASSERT_EQ(load_("raw"), 1) << (world_.console.empty() ? "" : world_.console.back());

    // The console, as the script printed it through slot 1 (the map name is
    // the string base of offset 152 plus the handle at offset 12).
    std::vector<std::string> expected = {"map c1a0 hero 100 200 300\n", "sight 0.25 225 false\n",
                                         "contents -3\n"};
    EXPECT_EQ(world_.console, expected);

    // Every vector the host received by address, in call order.
    const std::vector<std::vector<float>> vectors = {
        {0, 90, 0},                            // AngleVectors(hero.angles)
        {100, 200, 300}, {100, 300, 300},      // TraceLine start, end
        {-8, 16, 64},                          // SetOrigin(door, ...)
        {10, 20, 30},                          // FindEntityInSphere centre
        {7, 8, 9},                             // PointContents
    };
    // Exact comparison of floats works because all these values are represented without rounding.
    EXPECT_EQ(world_.vectors, vectors);
    EXPECT_EQ(world_.radius, 48.0f);
    // TraceLine's flags 3: mode word 1, and the trace flags word at offset
    // 132 set to 1 for the call and 0 after it.
    EXPECT_EQ(world_.trace_mode, 1);
    EXPECT_EQ(world_.trace_flags_during, 1);
    EXPECT_EQ(get<std::int32_t>(world_.globals, g_trace_flags), 0);

    // Entity variables the script wrote, at their byte offsets.
    EXPECT_EQ(get<float>(world_.entities[1], e_velocity), 1.5f);
    EXPECT_EQ(get<float>(world_.entities[1], e_velocity + 4), -2.5f);
    EXPECT_EQ(get<float>(world_.entities[1], e_velocity + 8), 3.25f);
    EXPECT_EQ(get<float>(world_.entities[2], e_origin + 8), 64.0f);

    // The pending work, as element records read by offset.
    std::int32_t fires = -1, timers = -1, flags = -1;
    ASSERT_EQ(save_begin_(&fires, &timers, &flags), 1);
    // Asserted, not just expected: the reads below take element 0 of each kind and need it to
    // exist.
    ASSERT_EQ(fires, 1);
    ASSERT_EQ(timers, 1);
    ASSERT_EQ(flags, 1);
    unsigned char fire[fire_bytes + 4], timer[timer_bytes + 4], flag[flag_bytes + 4];
    // The filler marks bytes the library did not write. Each buffer has 4 bytes more than its
    // record, so a write running past the end changes the marker checked below.
    std::memset(fire, 0xEE, sizeof fire);
    std::memset(timer, 0xEE, sizeof timer);
    std::memset(flag, 0xEE, sizeof flag);
    // The first argument picks the kind, 0 for firings, 1 for timers and 2 for flags; the second
    // is the position within that kind.
    ASSERT_EQ(save_element_(0, 0, fire), 1);
    ASSERT_EQ(save_element_(1, 0, timer), 1);
    ASSERT_EQ(save_element_(2, 0, flag), 1);
    EXPECT_STREQ(reinterpret_cast<char *>(fire), "bell");
    // The activator is saved as an entity index, 1 for the player, not as an address.
    EXPECT_EQ(get<std::int32_t>(fire, fire_activator), 1);
    EXPECT_EQ(get<std::int32_t>(fire, fire_code), 3);
    EXPECT_EQ(get<float>(fire, fire_value), 0.5f);
    EXPECT_EQ(get<float>(fire, fire_due), 10.25f);
    EXPECT_STREQ(reinterpret_cast<char *>(timer), "Later");
    EXPECT_EQ(get<float>(timer, timer_due), 12.0f);
    EXPECT_STREQ(reinterpret_cast<char *>(flag), "visits");
    EXPECT_EQ(get<std::int32_t>(flag, flag_value), 7);
    EXPECT_EQ(get<std::int32_t>(flag, flag_expiration), 4);
    // Nothing past each record's end.
    EXPECT_EQ(fire[fire_bytes], 0xEE);
    EXPECT_EQ(timer[timer_bytes], 0xEE);
    EXPECT_EQ(flag[flag_bytes], 0xEE);

    // Frames: the delayed firing comes due, then the timer.
    for (float t = 10.1f; t < 12.15f; t += 0.1f) {
        // The steps pass 10.25 at about 10.3 and end near 12.1. The bound of 12.15 leaves room for
        // the rounding that adding 0.1f builds up, so at least one frame falls after 12.0.
        set_time(t);
        ASSERT_EQ(think_(), 1);
    }
    // A single entry after some twenty frames shows that the firing happens once, and that saving
    // did not take it from the queue.
    EXPECT_EQ(world_.fired, std::vector<std::string>{"bell 1 3 0.500000"});
    EXPECT_EQ(world_.console.back(), "later\n");
}

} // namespace
