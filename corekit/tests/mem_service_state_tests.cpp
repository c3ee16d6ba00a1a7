// mem_service_state_tests.cpp - attaching and detaching the memory
// service's state, as loading and unloading the library do.
#include "memory/mem_service_state.h"

#include <gtest/gtest.h>

namespace {

int reported = 0;
void count_report(std::uint32_t) { ++reported; }

// A resize to 0 always gives null, so it always reaches the error callback.
void force_report(corekit::MemService &service) { service.realloc(service.alloc(1), 0); }

class MemServiceStateTest : public ::testing::Test {
protected:
    void SetUp() override { reported = 0; }
    void TearDown() override { state.detach(); }

    corekit::MemServiceState state;
};

TEST_F(MemServiceStateTest, SecondAttachKeepsServiceAndCallbacks) {
    state.attach();
    corekit::MemService *first = &state.service();
    first->set_alloc_error_fn(count_report);
    state.attach();
    EXPECT_EQ(&state.service(), first);
    force_report(state.service());
    EXPECT_EQ(reported, 1);
}

TEST_F(MemServiceStateTest, ReattachStartsWithQuietCallbacks) {
    state.attach();
    state.service().set_alloc_error_fn(count_report);
    state.detach();
    state.attach();
    force_report(state.service());
    EXPECT_EQ(reported, 0);
}

TEST_F(MemServiceStateTest, DetachWithoutAttachDoesNothing) {
    state.detach();
    state.detach();
    state.attach();
    void *block = state.service().alloc(16);
    EXPECT_NE(block, nullptr);
    state.service().free(block);
}

} // namespace
