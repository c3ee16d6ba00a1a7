// mem_api_tests.cpp - the memory service through its exports, on the real
// heap: what blocks look like, the resize rules, and when the callbacks run.
#include "corekit.h"
#include "error_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using corekit_test::ErrorRecorder;

// A recognisable, non-zero fill that shows whether bytes were kept.
constexpr unsigned char pattern = 0xA5;

bool all_bytes_are(const void *block, std::uint32_t size, unsigned char value) {
    const auto *bytes = static_cast<const unsigned char *>(block);
    return std::all_of(bytes, bytes + size, [value](unsigned char b) { return b == value; });
}

class MemApi : public ::testing::Test {
protected:
    void SetUp() override { ErrorRecorder::install(); }
    void TearDown() override {
        Mem_SetAllocErrorFn(nullptr);
        Mem_SetNotifyFn(nullptr);
    }
};

TEST_F(MemApi, ZeroSizeAllocationIsARealBlock) {
    void *block = Mem_Alloc(0);
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(ErrorRecorder::calls().empty());
    Mem_Free(block);
}

// Freed blocks are dirtied first, so a zero fill cannot come from lucky reuse
// of fresh pages: the heap hands the same chunks straight back.
TEST_F(MemApi, AllocatedBlocksAreZeroFilledEvenOverReusedMemory) {
    for (std::uint32_t size : {1u, 63u, 64u, 4096u, 1u << 20}) {
        SCOPED_TRACE(size);
        void *dirty = Mem_Alloc(size);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, pattern, size);
        Mem_Free(dirty);
        void *block = Mem_Alloc(size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(all_bytes_are(block, size, 0));
        Mem_Free(block);
    }
}

// A null block takes the allocation rule before the release rule, so even
// size 0 gives a block.
TEST_F(MemApi, ReallocOfNullAllocatesAWritableBlock) {
    for (std::uint32_t size : {0u, 48u}) {
        SCOPED_TRACE(size);
        void *block = Mem_Realloc(nullptr, size);
        ASSERT_NE(block, nullptr);
        std::memset(block, pattern, size);
        EXPECT_TRUE(all_bytes_are(block, size, pattern));
        Mem_Free(block);
    }
    EXPECT_TRUE(ErrorRecorder::calls().empty());
}

TEST_F(MemApi, ReallocToZeroReleasesTheBlockAndReportsSizeZero) {
    void *block = Mem_Alloc(32);
    ASSERT_NE(block, nullptr);
    // The block is gone now; under AddressSanitizer a leak or a second
    // release would show here.
    EXPECT_EQ(Mem_Realloc(block, 0), nullptr);
    EXPECT_EQ(ErrorRecorder::calls(), std::vector<std::uint32_t>{0});
}

TEST_F(MemApi, ReallocKeepsTheCommonPrefix) {
    struct Resize {
        std::uint32_t from, to;
    };
    for (const Resize r : {Resize{16, 4096}, Resize{4096, 16}, Resize{100, 1u << 20}}) {
        SCOPED_TRACE(testing::Message() << r.from << " -> " << r.to);
        void *block = Mem_Alloc(r.from);
        ASSERT_NE(block, nullptr);
        std::memset(block, pattern, r.from);
        block = Mem_Realloc(block, r.to);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(all_bytes_are(block, std::min(r.from, r.to), pattern));
        Mem_Free(block);
    }
    EXPECT_TRUE(ErrorRecorder::calls().empty());
}

TEST_F(MemApi, WithoutACallbackAFailureOnlyGivesNull) {
    Mem_SetAllocErrorFn(nullptr);
    void *block = Mem_Alloc(8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Mem_Realloc(block, 0), nullptr);
    EXPECT_TRUE(ErrorRecorder::calls().empty());
}

// The notify callback is stored and never called, whatever the service does.
TEST_F(MemApi, NotifyCallbackIsNeverCalled) {
    static int notified = 0;
    Mem_SetNotifyFn([](std::uint32_t) { ++notified; });
    void *block = Mem_Alloc(8);
    block = Mem_Realloc(block, 64);
    Mem_Check();
    Mem_Free(block);
    Mem_Free(nullptr);
    EXPECT_EQ(Mem_Realloc(Mem_Alloc(8), 0), nullptr);
    EXPECT_EQ(notified, 0);
}

} // namespace
