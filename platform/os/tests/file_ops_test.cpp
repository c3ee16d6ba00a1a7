// file_ops_test.cpp - whole-file operations: copy, rename, empty marker and
// exact writes, and failures reported rather than hidden.
#include "os/file_ops.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A child process that loads the library, says it is ready, and once told
// to go on runs the library's code again. Its exit code is 0 when that
// worked; a file rewritten in place would have cut the code from under it.
class LoadedLibraryChild {
public:
    explicit LoadedLibraryChild(const std::string &library) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0)
            run(library);
        ::close(ready_[1]);
        ::close(go_[0]);
    }
    ~LoadedLibraryChild() {
        ::close(ready_[0]);
        ::close(go_[1]);
    }
    LoadedLibraryChild(const LoadedLibraryChild &) = delete;
    LoadedLibraryChild &operator=(const LoadedLibraryChild &) = delete;

    // True once the child has the library loaded and ran it once.
    bool ready() {
        char byte = 0;
        return pid_ > 0 && ::read(ready_[0], &byte, 1) == 1 && byte == 1;
    }
    // Lets the child run the library again; its exit code, -1 if it died.
    int finish() {
        char byte = 1;
        if (::write(go_[1], &byte, 1) != 1)
            return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static constexpr int expected_answer = 42;

    [[noreturn]] void run(const std::string &library) {
        using Answer = int (*)();
        void *handle = ::dlopen(library.c_str(), RTLD_NOW);
        auto answer = handle ? reinterpret_cast<Answer>(::dlsym(handle, "os_test_loaded_answer")) : nullptr;
        char byte = answer && answer() == expected_answer ? 1 : 0;
        if (::write(ready_[1], &byte, 1) != 1 || ::read(go_[0], &byte, 1) != 1)
            ::_exit(2);
        ::_exit(answer() == expected_answer ? 0 : 1);
    }

    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

TEST(FileOps, CopyOverALoadedLibraryLeavesTheRunningCopyIntact) {
    TempFolder folder;
    const std::string library = (folder / "library.so").string();
    const std::string replacement = (folder / "replacement").string();
    fs::copy_file(OS_TEST_LOADED_LIBRARY, library);
    // Far shorter than the library: rewritten in place, its code pages
    // would no longer exist in the file.
    write_text(replacement, "new");
    fs::permissions(replacement, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    LoadedLibraryChild child(library);
    ASSERT_TRUE(child.ready());
    EXPECT_TRUE(os::copy_file(replacement, library));
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(read_text(library), "new");
    EXPECT_EQ(fs::status(library).permissions(), fs::status(replacement).permissions());
    // Nothing but the two files is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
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
    // A failed copy leaves no half-written file behind.
    for (const fs::directory_entry &entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".copy-"), std::string::npos) << entry.path();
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
