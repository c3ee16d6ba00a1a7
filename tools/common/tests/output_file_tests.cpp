// write_output_file: folders made on the way, and a write that fails only
// when the bytes leave the stream's buffer (a full disk) reported as such.
#include "output_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

TEST(OutputFile, WritesTheBytesAndCreatesItsFolders) {
    const std::filesystem::path dir = std::filesystem::path(NW_BINARY_DIR) / "output_file_test";
    std::filesystem::remove_all(dir);
    const std::vector<uint8_t> bytes = {1, 2, 3, 0, 255};
    ASSERT_TRUE(tools::write_output_file(dir / "a" / "b.bin", bytes));
    std::ifstream in(dir / "a" / "b.bin", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
    std::filesystem::remove_all(dir);
}

// /dev/full takes the open and the buffered write and fails the flush with
// "no space left", as a full disk does.
TEST(OutputFile, AFullDiskIsAFailure) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (size_t size : {size_t{1}, size_t{100}, size_t{1} << 20})
        EXPECT_FALSE(tools::write_output_file("/dev/full", std::vector<uint8_t>(size, 7))) << size;
}

} // namespace
