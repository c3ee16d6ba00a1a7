// file_ops_test.cpp - whole-file operations: copy, rename, empty marker and
// exact writes, and failures reported rather than hidden.
#include "os/file_ops.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace os_test {
namespace {

namespace fs = std::filesystem;

TEST(FileOps, CopyRenameAndEmptyMarker) {
    TempFolder folder;
    const std::string source = (folder / "source").string();
    const std::string target = (folder / "target").string();
    write_text(source, "new");
    write_text(target, "old and longer");

    EXPECT_TRUE(os::copy_file(source, target));
    EXPECT_EQ(read_text(target), "new");
    EXPECT_TRUE(os::rename_file(target, (folder / "moved").string()));
    EXPECT_FALSE(os::file_exists(target));
    EXPECT_EQ(read_text(folder / "moved"), "new");
    EXPECT_TRUE(os::create_empty_file(source));
    EXPECT_EQ(fs::file_size(source), 0u);
}

TEST(FileOps, FailuresAreReportedNotHidden) {
    TempFolder folder;
    const std::string file = (folder / "file").string();
    const std::string directory = (folder / "directory").string();
    write_text(file, "data");
    fs::create_directory(directory);

    EXPECT_FALSE(os::file_exists(directory));
    EXPECT_FALSE(os::file_exists((folder / "missing").string()));
    EXPECT_FALSE(os::copy_file((folder / "missing").string(), (folder / "copy").string()));
    EXPECT_FALSE(os::copy_file(file, directory));
    EXPECT_FALSE(os::copy_file(file, (folder / "no" / "such" / "folder").string()));
    EXPECT_FALSE(os::rename_file((folder / "missing").string(), (folder / "other").string()));
    EXPECT_FALSE(os::create_empty_file(directory));
    EXPECT_FALSE(os::write_whole_file(directory, "text"));
    // Copying a file onto itself through a link must not destroy it.
    fs::create_symlink(file, folder / "link");
    EXPECT_FALSE(os::copy_file(file, (folder / "link").string()));
    EXPECT_EQ(read_text(file), "data");
}

TEST(FileOps, WholeFileIsWrittenExactly) {
    TempFolder folder;
    const std::string file = (folder / "out").string();
    const std::string bytes("line\r\nwith\0zero", 15);
    write_text(file, std::string(100, 'x'));
    EXPECT_TRUE(os::write_whole_file(file, bytes));
    EXPECT_EQ(read_text(file), bytes);
}

} // namespace
} // namespace os_test
