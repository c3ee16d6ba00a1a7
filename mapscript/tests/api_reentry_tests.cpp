// api_reentry_tests.cpp - a host that runs script code from inside a host
// call (fire_targets running a use function through VM_Execute) must not
// take the calling script function's arguments away from under it.
#include "api_test_host.h"

#include <string>

namespace {

using ApiReentry = ApiTest;

std::string seen_after;

int32_t fire_and_run(const char *target, ms_entity *, int32_t, float) {
    VM_Execute(1, "local t = {} for i = 1, 1000 do t[i] = {} end collectgarbage('collect')");
    seen_after = target; // the host still reads its argument afterwards
    return 1;
}

TEST_F(ApiReentry, ArgumentsOutliveCodeRunFromTheHostCall) {
    host.table.fire_targets = fire_and_run;
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
    ASSERT_EQ(run("local n = 7; r = FireTargets('gate' .. n, entity(2), 1)"), "");
    EXPECT_EQ(seen_after, "gate7");
    EXPECT_EQ(eval("r"), "1");
}

} // namespace
