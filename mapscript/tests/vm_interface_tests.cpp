// vm_interface_tests.cpp - the host table, the guard of the exports and the
// lifetime of the Lua state.
#include "fake_host.h"
#include "vm/vm_state.h"

#include <gtest/gtest.h>

namespace {

// The Lua state exists here but no host table was handed over, so each export returns 0 before it
// does any work. These tests use plain TEST without a fixture, and `vm` is global: each one resets
// it at both ends so that nothing carries over.
TEST(VmGuard, ExportsAreSilentBeforeATableIsGiven) {
    fake_host host;
    vm = vm_state{};
    vm_process_attach();
    EXPECT_EQ(VM_Think(), 0);
    EXPECT_EQ(VM_LoadScript("x"), 0);
    EXPECT_EQ(VM_CallFunction("x"), 0);
    EXPECT_EQ(VM_Execute(1, "x()"), 0);
    EXPECT_EQ(host.console, "");
    vm_process_detach();
    vm = vm_state{};
}

// The opposite half of the guard: giving the table succeeds without a Lua state, and from then on
// each export has a console to name itself on. The expected lines follow the order of the calls,
// and no "disconnect" is queued.
TEST(VmGuard, ExportsNameThemselvesWhenTheStateIsMissing) {
    fake_host host;
    vm = vm_state{}; // attach never ran: no Lua state
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
    EXPECT_EQ(VM_Execute(1, "anything"), 0);
    EXPECT_EQ(VM_LoadScript("x"), 0);
    EXPECT_EQ(VM_CallFunction("x"), 0);
    EXPECT_EQ(VM_Think(), 0);
    EXPECT_EQ(host.console, "VM_Execute: VM not initialized!\n"
                            "VM_LoadScript: VM not initialized!\n"
                            "VM_CallFunction: VM not initialized!\n"
                            "VM_Think: VM not initialized!\n");
    EXPECT_TRUE(host.commands.empty());
    vm = vm_state{};
}

TEST(VmGuard, WrongSizeWordRejectsTheTableAndKeepsTheEarlierOne) {
    fake_host host;
    vm = vm_state{};
    vm_process_attach();
    ms_globals first{}, second{};
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &first), 1);
    // Only the size word differs from a table that was just accepted, so nothing else can cause
    // the refusal.
    for (intptr_t size : {intptr_t{163}, intptr_t{168}, intptr_t{0}}) {
        ms_host_table bad = host.table;
        bad.table_size = size;
        EXPECT_EQ(VM_GiveFuncPtrs(&bad, &second), 0) << size;
        // The refused call passed `second`; the pointer must still be `first`.
        EXPECT_EQ(vm.globals, &first);
    }
    EXPECT_EQ(VM_GiveFuncPtrs(nullptr, &second), 0);
    // A second valid table replaces the globals: time is read from it.
    second.time = 42.0f;
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &second), 1);
    EXPECT_EQ(vm_time(), 42.0f);
    vm_process_detach();
    vm = vm_state{};
}

TEST(VmState, OnlyTheFourStandardLibrariesAreOpen) {
    fake_host host;
    vm = vm_state{};
    vm_process_attach();
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
    host.files["scripts/libs.lua"] =
        "function check()\n"
        "  assert(type(string.format) == 'function' and type(table.insert) == 'function')\n"
        "  assert(type(math.floor) == 'function' and type(print) == 'function')\n"
        "  assert(io == nil and os == nil and debug == nil and package == nil and require == nil)\n"
        "end\n";
    EXPECT_EQ(VM_LoadScript("libs"), 1);
    EXPECT_EQ(VM_CallFunction("check"), 1);
    // VM_CallFunction returns 1 even when the script raises an error, so a failed assert would
    // show only here.
    EXPECT_EQ(host.console, "");
    vm_process_detach();
    EXPECT_FALSE(vm.created);
    vm = vm_state{};
}

} // namespace
