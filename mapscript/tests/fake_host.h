// fake_host.h - a recording host for the VM's tests: a console that keeps
// what was printed, a command queue that keeps what was queued, script files
// held in memory, and a globals record whose time the test sets.
#pragma once

#include "mapscript.h"

#include <map>
#include <string>
#include <vector>

struct fake_host {
    std::string console;               // everything con_printf printed
    std::vector<std::string> commands; // server_command lines, in order
    std::map<std::string, std::string> files;
    std::vector<std::string> requested; // every path load_file was asked for
    int open_buffers = 0;              // load_file buffers not yet freed
    ms_globals globals{};
    ms_host_table table{};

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
