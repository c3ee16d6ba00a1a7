// api_test_host.h - the script API's test fixture: the VM's recording host
// plus the host operations the API calls, each of which logs its call as a
// line of text and answers with a value the test can set.
//
// Header-only so that the API's test files can share it without a library of
// their own. Entity handles are the fake host's records; they are logged by
// index ("#3"), a null handle as "null".
#pragma once

#include "fake_host.h"
#include "vm/vm_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

// Script code under test reaches the api_host functions through the host table, and they answer
// from the fields of this world and may add a line of text to its call log. The table holds plain
// function pointers without a context argument, so those functions find their data through static
// `current` pointers, which are good only between SetUp and TearDown. A test sets an answer, runs
// Lua through run() or eval(), and compares the result or take_calls(). Strings the host hands out
// live in one block that the globals' string_base must point at, or the handles would resolve to
// other memory.
struct api_world {
    std::vector<std::string> calls; // host calls in order, as text

    // String pool: a handle is an offset into the block; 0 is "".
    static constexpr size_t pool_size = 1 << 16;
    // make_unique zeroes the array, so byte 0 is a terminator and handle 0 reads as "". That is
    // why pool_used starts at 1 and not 0.
    std::unique_ptr<char[]> pool = std::make_unique<char[]>(pool_size);
    size_t pool_used = 1;

    // Console variables the host knows, by name.
    std::map<std::string, ms_cvar *> cvars;
    // These two vectors own what the map only points at. Each element is a separate heap block, so
    // growing a vector leaves the pointers already given out valid. Records that arrive through
    // cvar_register are not owned here.
    std::vector<std::unique_ptr<ms_cvar>> host_records;
    std::vector<std::unique_ptr<char[]>> host_texts;

    // Answers; an index of -1 answers a null handle.
    int32_t find_answer = 4;
    ms_trace_result trace_answer{};
    // Starts at -1 so that a test can tell "no trace ran" from a trace that saw 0.
    int32_t trace_flags_seen = -1; // the globals' trace flags word during the trace
    const char *texture_answer = "crate01";
    int32_t contents_answer = -3;
    int32_t floor_answer = 1;
    int32_t in_world_answer = 1;
    int32_t fire_answer = 9;
    int32_t entity_count_answer = 12;

    // Hands out space front to back and never frees it. A first alloc("c1a0") needs 5 bytes with
    // the terminator, returns 1 and moves pool_used to 6, where the next string starts. A text
    // that does not fit returns 0, which reads as "".
    ms_string_handle alloc(const char *text) {
        size_t length = std::strlen(text) + 1;
        if (pool_used + length > pool_size)
            return 0;
        std::memcpy(pool.get() + pool_used, text, length);
        pool_used += length;
        // pool_used has already moved past the text, so subtracting the length gives back the
        // offset where it starts.
        return static_cast<ms_string_handle>(pool_used - length);
    }

    // A variable the host itself registered, with a 256-byte text buffer.
    ms_cvar *add_host_cvar(const std::string &name, const char *text, float value) {
        host_texts.push_back(std::make_unique<char[]>(256));
        char *buffer = host_texts.back().get();
        // snprintf cuts a longer text to 255 characters and still terminates it.
        std::snprintf(buffer, 256, "%s", text);
        auto record = std::make_unique<ms_cvar>();
        record->name = strdup_kept(name);
        record->string = buffer;
        record->value = value;
        // The raw pointer has to be taken before the record is moved into host_records on the next
        // line. Adding a name twice repoints the map entry, while the older record stays alive for
        // whoever still holds it.
        cvars[name] = record.get();
        host_records.push_back(std::move(record));
        return cvars[name];
    }

    // The copy lives as long as this world, which a ms_cvar needs because it stores a bare pointer
    // to its name. The extra byte is the terminator that c_str() supplies.
    const char *strdup_kept(const std::string &text) {
        host_texts.push_back(std::make_unique<char[]>(text.size() + 1));
        std::memcpy(host_texts.back().get(), text.c_str(), text.size() + 1);
        return host_texts.back().get();
    }

    static api_world *current;
};

// Inline, so that all test files of one program that include this header share a single pointer.
inline api_world *api_world::current = nullptr;

namespace api_host {

inline api_world &world() { return *api_world::current; }
inline fake_host &host() { return *fake_host::current; }

inline std::string name_of(ms_entity *e) {
    if (!e)
        return "null";
    return "#" + std::to_string(host().table.entity_index(e));
}

// Any negative index gives a null handle, not just -1.
inline ms_entity *answer(int32_t index) { return index < 0 ? nullptr : host().entity(index); }

// %g keeps six significant digits, so 0.1f logs as "0.1" and not as the longer decimal that its
// widened double value would show. Expected call texts in tests have to use the same short form.
inline std::string num(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double{f});
    return text;
}

inline std::string vec(const float *v) { return num(v[0]) + "," + num(v[1]) + "," + num(v[2]); }

inline void log(const std::string &line) { world().calls.push_back(line); }

inline void center_print_all(const char *text) { log(std::string("center_print_all(") + text + ")"); }

inline ms_cvar *cvar_get(const char *name) {
    // The VM looks its own settings up on every load; the log is about what
    // the script API asks.
    if (std::string_view(name).substr(0, 3) != "ms_")
        log(std::string("cvar_get(") + name + ")");
    // find() is used because operator[] would insert a null entry for an unknown name.
    auto found = world().cvars.find(name);
    return found == world().cvars.end() ? nullptr : found->second;
}

// Keeps the caller's own record and not a copy, so a later cvar_get of that name returns the same
// pointer. The record must outlive such lookups.
inline void cvar_register(ms_cvar *cvar) {
    log(std::string("cvar_register(") + cvar->name + ")");
    world().cvars[cvar->name] = cvar;
}

inline ms_string_handle alloc_string(const char *text) {
    log(std::string("alloc_string(") + text + ")");
    return world().alloc(text);
}

// `start` is logged but does not affect the answer. A script loop that searches until it gets a
// null entity would therefore spin forever unless find_answer is negative.
inline ms_entity *find_entity_by_string(ms_entity *start, const char *field, const char *value) {
    log("find_entity_by_string(" + name_of(start) + "," + field + "," + value + ")");
    return answer(world().find_answer);
}

inline ms_entity *find_entity_in_sphere(ms_entity *start, const float *centre, float radius) {
    log("find_entity_in_sphere(" + name_of(start) + "," + vec(centre) + "," + num(radius) + ")");
    return answer(world().find_answer);
}

// Both trace calls pass through here so that the flags word is sampled while the host call is
// still running; the API may have changed it again by the time the script gets its result. It
// reads the fixture's own globals, so it also works after a test has given the VM no globals.
inline void trace_common(const std::string &line, ms_trace_result *out) {
    log(line);
    world().trace_flags_seen = host().globals.trace_flags;
    *out = world().trace_answer;
}

inline void trace_line(const float *start, const float *end, int32_t mode, ms_entity *skip, ms_trace_result *out) {
    trace_common("trace_line(" + vec(start) + "," + vec(end) + ",mode=" + std::to_string(mode) + "," +
                     name_of(skip) + ")",
                 out);
}

inline void trace_hull(const float *start, const float *end, int32_t mode, int32_t hull, ms_entity *skip,
                       ms_trace_result *out) {
    trace_common("trace_hull(" + vec(start) + "," + vec(end) + ",mode=" + std::to_string(mode) +
                     ",hull=" + std::to_string(hull) + "," + name_of(skip) + ")",
                 out);
}

inline void angle_vectors(const float *angles, float *first, float *second, float *third) {
    log("angle_vectors(" + vec(angles) + ")");
    // Writes 1,2,3 then 4,5,6 then 7,8,9. Nine different numbers make a swapped vector or
    // component show up in the result.
    for (int i = 0; i < 3; ++i) {
        first[i] = static_cast<float>(1 + i);
        second[i] = static_cast<float>(4 + i);
        third[i] = static_cast<float>(7 + i);
    }
}

inline int32_t fire_targets(const char *target, ms_entity *activator, int32_t code, float value) {
    log(std::string("fire_targets(") + target + "," + name_of(activator) + "," + std::to_string(code) + "," +
        num(value) + ")");
    return world().fire_answer;
}

inline int32_t entity_on_floor(ms_entity *e) {
    log("entity_on_floor(" + name_of(e) + ")");
    return world().floor_answer;
}

inline int32_t drop_to_floor(ms_entity *e) {
    log("drop_to_floor(" + name_of(e) + ")");
    return world().floor_answer;
}

// Only the log changes; the entity's own record keeps its old origin.
inline void set_origin(ms_entity *e, const float *origin) {
    log("set_origin(" + name_of(e) + "," + vec(origin) + ")");
}

inline const char *trace_texture(ms_entity *e, const float *start, const float *end) {
    log("trace_texture(" + name_of(e) + "," + vec(start) + "," + vec(end) + ")");
    return world().texture_answer;
}

inline int32_t point_contents(const float *point) {
    log("point_contents(" + vec(point) + ")");
    return world().contents_answer;
}

inline void get_attachment(ms_entity *e, int32_t number, float *origin, float *angles) {
    log("get_attachment(" + name_of(e) + "," + std::to_string(number) + ")");
    // The origin becomes 10,11,12 and the angles 20,21,22, so a mix-up of the two is visible.
    for (int i = 0; i < 3; ++i) {
        origin[i] = static_cast<float>(10 + i);
        angles[i] = static_cast<float>(20 + i);
    }
}

inline void set_client_maxspeed(ms_entity *e, float speed) {
    log("set_client_maxspeed(" + name_of(e) + "," + num(speed) + ")");
}

// Leaves no line in the log, so reading the count does not disturb a test's expected calls.
inline int32_t entity_count() { return world().entity_count_answer; }

inline void set_targetname(ms_entity *e, const char *name) {
    log("set_targetname(" + name_of(e) + "," + name + ")");
    // Unlike set_origin this also changes the record, so a script that reads the name back sees
    // the new text. The handle comes from the world's pool.
    e->vars.targetname = world().alloc(name);
}

inline int32_t entity_in_world(ms_entity *e) {
    log("entity_in_world(" + name_of(e) + ")");
    return world().in_world_answer;
}

inline void entity_enter_world(ms_entity *e) { log("entity_enter_world(" + name_of(e) + ")"); }
inline void entity_leave_world(ms_entity *e) { log("entity_leave_world(" + name_of(e) + ")"); }

inline void show_message(ms_entity *recipient, const char *text) {
    log("show_message(" + name_of(recipient) + "," + text + ")");
}

} // namespace api_host

// A fresh VM with every host operation the API calls, and helpers that run
// script code directly in the VM's Lua state.
class ApiTest : public VmTest {
protected:
    void SetUp() override {
        VmTest::SetUp();
        // Has to come before VM_GiveFuncPtrs below, because the VM looks up its settings through
        // cvar_get while loading and cvar_get dereferences this pointer.
        api_world::current = &world;
        ms_host_table &t = host.table;
        t.center_print_all = api_host::center_print_all;
        t.cvar_get = api_host::cvar_get;
        t.cvar_register = api_host::cvar_register;
        t.alloc_string = api_host::alloc_string;
        t.find_entity_by_string = api_host::find_entity_by_string;
        t.find_entity_in_sphere = api_host::find_entity_in_sphere;
        t.trace_line = api_host::trace_line;
        t.trace_hull = api_host::trace_hull;
        t.angle_vectors = api_host::angle_vectors;
        t.fire_targets = api_host::fire_targets;
        t.entity_on_floor = api_host::entity_on_floor;
        t.drop_to_floor = api_host::drop_to_floor;
        t.set_origin = api_host::set_origin;
        t.trace_texture = api_host::trace_texture;
        t.point_contents = api_host::point_contents;
        t.get_attachment = api_host::get_attachment;
        t.set_client_maxspeed = api_host::set_client_maxspeed;
        t.entity_count = api_host::entity_count;
        t.set_targetname = api_host::set_targetname;
        t.entity_in_world = api_host::entity_in_world;
        t.entity_enter_world = api_host::entity_enter_world;
        t.entity_leave_world = api_host::entity_leave_world;
        t.show_message = api_host::show_message;
        // Handles returned by alloc() are offsets into this block, so they resolve only with this
        // base.
        host.globals.string_base = world.pool.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // VM that refused the table.
        ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
    }

    // The base fixture goes first, so a host call made during its teardown still finds a world.
    void TearDown() override {
        VmTest::TearDown();
        api_world::current = nullptr;
    }

    // Runs `code` in the VM's state; "" on success, else the error message.
    std::string run(const std::string &code) {
        // A compile error skips the pcall, and either failure leaves its message on top of the
        // stack. Values that the chunk returns are dropped, since zero results are requested.
        lua_State *L = vm.L;
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            // The text is copied before the stack is cleared because Lua owns the original.
            // lua_tostring gives null for an error value that is neither string nor number, such
            // as a table.
            std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
            lua_settop(L, 0);
            return message;
        }
        return "";
    }

    // tostring of each value of the expression list, joined by " | ".
    std::string eval(const std::string &expressions) {
        lua_State *L = vm.L;
        // select('#') counts trailing nils, which the length of {...} would not do reliably. For
        // "1, nil" n is 2, out becomes {"1", "nil"} and the result is "1 | nil". As the last
        // argument of pack(), a call in the list contributes all its results.
        std::string code = "local function pack(...) return select('#', ...), {...} end "
                           "local n, r = pack(" +
                           expressions +
                           ") local out = {} for i = 1, n do out[i] = tostring(r[i]) end "
                           "return table.concat(out, ' | ')";
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            // The prefix keeps a failure from being mistaken for the text of a value.
            std::string message = "error: " + std::string(lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
            lua_settop(L, 0);
            return message;
        }
        // table.concat yields a string even for an empty list, so no null check is needed here.
        std::string text = lua_tostring(L, -1);
        lua_settop(L, 0);
        return text;
    }

    // The calls the host saw since the last take, joined by " ; ".
    std::string take_calls() {
        std::string text;
        for (const std::string &line : world.calls)
            text += (text.empty() ? "" : " ; ") + line;
        // Emptying the log lets the next check in the same test see just the calls made after this
        // one.
        world.calls.clear();
        return text;
    }

    ms_entity *entity(int32_t index) { return host.entity(index); }

    // GoogleTest builds a new fixture object for each test, so answers, log, pool and variables
    // never carry over.
    api_world world;
};
