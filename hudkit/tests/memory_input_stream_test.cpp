// The memory stream the bitmap loader decodes from: every operation as the
// toolkit's reader sees it, and reads at and past both ends of the block.
#include "resources/memory_input_stream.h"

#include <gtest/gtest.h>

namespace {

const unsigned char block[] = {10, 20, 30};

TEST(MemoryInputStream, ReadsTheBlockAndFailsAtItsEnd) {
    hudkit::MemoryInputStream stream(block, 3);
    bool ok = false;
    EXPECT_EQ(stream.readUChar(ok), 10);
    EXPECT_TRUE(ok);
    unsigned char two[2] = {};
    stream.readUChar(two, 2, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(two[0], 20);
    EXPECT_EQ(two[1], 30);
    EXPECT_EQ(stream.readUChar(ok), 0); // position = size
    EXPECT_FALSE(ok);
    stream.seekRelative(-1, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(stream.readUChar(ok), 30); // the last byte
    EXPECT_TRUE(ok);
}

TEST(MemoryInputStream, SeeksAreUncheckedButReadsNeverLeaveTheBlock) {
    hudkit::MemoryInputStream stream(block, 3);
    bool ok = false;
    stream.seekEnd(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(stream.position(), 3);
    stream.seekRelative(-10, ok); // before the start
    EXPECT_TRUE(ok);
    EXPECT_EQ(stream.readUChar(ok), 0);
    EXPECT_FALSE(ok);
    stream.seekStart(ok);
    stream.seekRelative(2, ok);
    unsigned char three[3] = {7, 7, 7};
    stream.readUChar(three, 3, ok); // one byte there, two past the end
    EXPECT_FALSE(ok);               // the last byte read failed
    EXPECT_EQ(three[0], 30);
    EXPECT_EQ(three[1], 0);
    EXPECT_EQ(three[2], 0);
    stream.seekStart(ok);
    stream.seekRelative(0x7fffffff, ok);
    stream.seekRelative(0x7fffffff, ok); // wraps instead of overflowing
    EXPECT_EQ(stream.readUChar(ok), 0);
    EXPECT_FALSE(ok);
}

TEST(MemoryInputStream, SizeIsUnknownAndCloseForgetsTheBlock) {
    hudkit::MemoryInputStream stream(block, 3);
    bool ok = true;
    EXPECT_EQ(stream.getAvailable(ok), 0);
    EXPECT_FALSE(ok);
    ok = true;
    stream.close(ok);
    EXPECT_TRUE(ok); // left as it was
    ok = false;
    stream.close(ok);
    EXPECT_FALSE(ok);
    stream.seekStart(ok);
    EXPECT_EQ(stream.readUChar(ok), 0);
    EXPECT_FALSE(ok);
    stream.readUChar(nullptr, 4, ok);
    EXPECT_FALSE(ok);
}

} // namespace
