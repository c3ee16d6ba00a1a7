// critical_section_test.cpp - the platform's critical section: reentry by its
// owner, and other threads kept out until the owner's last leave.
#include "lock_probe.h"
#include "os/critical_section.h"

#include <gtest/gtest.h>

namespace {

using os_test::held_elsewhere;

// As on Windows: the owner may enter again and must leave as often.
TEST(CriticalSection, OwnerReentersAndOthersWaitForTheLastLeave) {
    os::CriticalSection section;
    section.enter();
    ASSERT_TRUE(section.try_enter());
    EXPECT_TRUE(held_elsewhere(section));
    section.leave();
    EXPECT_TRUE(held_elsewhere(section));
    section.leave();
    EXPECT_FALSE(held_elsewhere(section));
}

} // namespace
