// fake_host.h - a recording host for the VM's tests: a console that keeps
// what was printed, a command queue that keeps what was queued, script files
// held in memory, and a globals record whose time the test sets.
#pragma once

#include "mapscript.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One fire_targets call as the host saw it.
struct fired_target {
    std::string target;
    ms_entity *activator;
    int32_t code;
    float value;
};

struct fake_host {
    std::string console;               // everything con_printf printed
    std::vector<std::string> commands; // server_command lines, in order
    std::map<std::string, std::string> files;
    std::vector<std::string> requested; // every path load_file was asked for
    int open_buffers = 0;              // load_file buffers not yet freed
    ms_globals globals{};
    ms_host_table table{};

    // Entities: index i (0 is the world) has the handle entity(i), the
    // address of a zeroed record; indexes in `gone` have no entity any more.
    static constexpr int entity_count = 32;
    static constexpr size_t entity_record_size = 1024; // covers every variable offset
    std::unique_ptr<unsigned char[]> entity_memory;
    std::set<int32_t> gone;
    ms_entity *entity(int32_t index) const;

    std::vector<fired_target> fired; // fire_targets calls, in order
    std::function<void()> on_fire;   // runs inside each fire_targets call

    fake_host();
    ~fake_host();

    // The one instance the host functions write to (they are plain C
    // functions and cannot carry a pointer).
    static fake_host *current;
};

// A test fixture with a fresh VM (process attach), the fake host's table
// given, and the VM closed again (process detach) afterwards.
#include <gtest/gtest.h>

class VmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads `source` as scripts/test.lua and returns VM_LoadScript's result.
    int load(const std::string &source, const std::string &name = "test");
    void clear() {
        host.console.clear();
        host.commands.clear();
    }

    fake_host host;
};
