// mem_service_tests.cpp - the memory service's locking and failure
// reporting, seen from a stand-in allocator that checks the lock while the
// service calls it.
#include "fake_allocator.h"
#include "memory/mem_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using corekit_test::FakeAllocator;
using corekit_test::Locked;
using corekit_test::Outcome;

constexpr std::uint32_t request = 40;

// What the error callback saw; callbacks are plain functions, hence static.
struct CallbackLog {
    // `record` dereferences this without a null check, so it must point at the current test's lock
    // before a failure can be reported; `SetUp` does that.
    static inline corekit::BiasedLock *lock = nullptr;
    static inline std::vector<std::uint32_t> sizes;
    static inline std::vector<Locked> locked;

    // Adds one entry to each vector per call, so equal indices in `sizes` and `locked` describe
    // the same report.
    static void record(std::uint32_t size) {
        sizes.push_back(size);
        locked.push_back(corekit_test::held_elsewhere(*lock) ? Locked::yes : Locked::no);
    }
};

class MemServiceTest : public ::testing::Test {
protected:
    // The log is static and outlives each fixture, so it is emptied here, or reports from an
    // earlier test would be counted again.
    void SetUp() override {
        CallbackLog::lock = &lock;
        CallbackLog::sizes.clear();
        CallbackLog::locked.clear();
        service.set_alloc_error_fn(CallbackLog::record);
    }

    // Must stay declared before `allocator` and `service`: both are constructed from it, and
    // members are built in declaration order.
    corekit::BiasedLock lock;
    FakeAllocator allocator{lock};
    corekit::MemService service{allocator, lock};
};

struct Operation {
    const char *name;
    std::function<void(corekit::MemService &)> run;
    Locked expected;
};

TEST_F(MemServiceTest, AllocatorRunsInsideTheLockButCheckDoesNot) {
    const Operation operations[] = {
        {"alloc", [](auto &s) { s.free(s.alloc(request)); }, Locked::yes},
        {"realloc", [](auto &s) { s.free(s.realloc(nullptr, request)); }, Locked::yes},
        {"free", [](auto &s) { s.free(nullptr); }, Locked::yes},
        {"check", [](auto &s) { s.check(); }, Locked::no},
    };
    for (const Operation &op : operations) {
        SCOPED_TRACE(op.name);
        // Without this reset, an operation that never reached the allocator would pass on the
        // previous operation's reading.
        allocator.during_last_call = Locked::unknown;
        op.run(service);
        EXPECT_EQ(allocator.during_last_call, op.expected);
    }
    EXPECT_TRUE(CallbackLog::sizes.empty());
}

TEST_F(MemServiceTest, FailuresReportTheSizeAfterTheLockIsLeft) {
    // Allocated before failures are switched on, so the third call below has a live block to
    // resize. Its failure leaves the block with the test, which frees it at the end.
    void *kept = service.alloc(8);
    ASSERT_NE(kept, nullptr);
    const std::function<void *(corekit::MemService &)> failing[] = {
        [](auto &s) { return s.alloc(request); },
        [](auto &s) { return s.realloc(nullptr, request); },
        [kept](auto &s) { return s.realloc(kept, request); },
    };
    allocator.next = Outcome::fail;
    for (const auto &call : failing)
        EXPECT_EQ(call(service), nullptr);
    // Growing the 8-byte block to 40 must report 40, the size asked for, giving {40, 40, 40}.
    EXPECT_EQ(CallbackLog::sizes, std::vector<std::uint32_t>(3, request));
    EXPECT_EQ(CallbackLog::locked, std::vector<Locked>(3, Locked::no));
    allocator.next = Outcome::succeed;
    service.free(kept);
}

TEST_F(MemServiceTest, RemovedCallbackIsNotCalled) {
    // Replaces the recorder that `SetUp` installed; the failed allocation must still return null.
    service.set_alloc_error_fn(nullptr);
    allocator.next = Outcome::fail;
    EXPECT_EQ(service.alloc(request), nullptr);
    EXPECT_TRUE(CallbackLog::sizes.empty());
}

} // namespace
