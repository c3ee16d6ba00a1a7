// contained_file_everywhere_test.cpp - game-folder files on every system:
// the name rules, and reads, writes and renames inside a plain folder (the
// link cases need POSIX links and FIFOs: contained_file_test.cpp); a link
// leading out where the system lets a test make one.
#include "os/contained_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class Folder {
public:
    Folder() {
        std::random_device random;
        // The random number keeps two tests, or two runs at the same time, from sharing a folder.
        // create_directories accepts a folder that already exists, so a clash would not show here.
        path_ = fs::temp_directory_path() / ("nightwell-contained-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~Folder() {
        // Taking an error_code keeps a failed removal from throwing, which in a destructor would
        // end the process. A link inside the folder is removed as a link; what it points to stays.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

void write(const fs::path &file, const std::string &text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as "", so a comparison with the expected text fails instead
// of throwing.
std::string read(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes over the stream and closes it; the caller's pointer must not be used for reading
// afterwards.
std::string drain(std::FILE *file) {
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// Only a whole path part equal to ".." is refused: "..name/a" and "a.." pass, while "a/.." fails
// even though it would lead back to the folder itself. Backslashes, colons and device names are
// refused on every system, so a name means the same everywhere.
TEST(ContainedName, RefusesEveryWayOutAsWritten) {
    struct Case {
        const char *name;
        bool allowed;
    } cases[] = {
        {"scripts/a.lua", true},   {"./a.lua", true},        {"..name/a", true},     {"a..", true},
        {"", false},               {"/etc/passwd", false},   {"../a", false},        {"a/../../b", false},
        {"a/..", false},           {"..", false},            {"a\\b", false},        {"..\\..\\a", false},
        {"C:/Windows", false},     {"C:a", false},           {"a.txt:stream", false},
        // Windows reads these as devices in any folder, with any extension.
        {"con", false},            {"scripts/NUL.lua", false}, {"com1.cfg", false},  {"lpt9", false},
        {"aux .txt", false},       {"conin$", false},        {"prn/a.lua", false},
        {"console.lua", true},     {"com0", true},           {"com10", true},        {"scripts/icon.tga", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(os::contained_name(c.name), c.allowed) << c.name;
    // The explicit length keeps the zero byte in the name. Without it the string would end at "a",
    // and the case would test a plain allowed name.
    EXPECT_FALSE(os::contained_name(std::string("a\0b", 3)));
}

TEST(ContainedFile, ReadsWritesAndRenamesInsideAPlainFolder) {
    Folder game;
    const std::string root = game.path().string();
    write(game.path() / "scripts/a.lua", "inside");

    std::FILE *file = nullptr;
    ASSERT_EQ(os::open_inside(root, "scripts/a.lua", &file), os::Containment::inside);
    EXPECT_EQ(drain(file), "inside");
    EXPECT_EQ(os::open_inside(root, "scripts/none.lua", &file), os::Containment::missing);
    EXPECT_EQ(os::open_inside(root, "scripts", &file), os::Containment::missing);
    EXPECT_EQ(os::open_inside(root, "../a.lua", &file), os::Containment::bad_name);
    // After drain() the pointer still held the address of the closed stream, so null here shows
    // that a failed open clears it.
    EXPECT_EQ(file, nullptr);

    ASSERT_EQ(os::replace_inside(root, "scripts/a.lua", &file), os::Containment::inside);
    // "new" is shorter than the old "inside" on purpose: if the old content were not dropped, the
    // file would read "newide".
    std::fputs("new", file);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(read(game.path() / "scripts/a.lua"), "new");
    EXPECT_EQ(os::replace_inside(root, "nofolder/x", &file), os::Containment::missing);

    EXPECT_EQ(os::rename_inside(root, "scripts/a.lua", "scripts/b.lua"), os::Containment::inside);
    EXPECT_EQ(read(game.path() / "scripts/b.lua"), "new");
    EXPECT_EQ(os::find_inside(root, "scripts/b.lua"), os::Containment::inside);
    EXPECT_EQ(os::find_inside(root, "scripts", true), os::Containment::inside);
    // With true as the last argument a folder is asked for, so an existing file counts as missing.
    EXPECT_EQ(os::find_inside(root, "scripts/b.lua", true), os::Containment::missing);
}

TEST(ContainedFile, AFolderLinkedOutIsRefusedWhereLinksCanBeMade) {
    Folder game;
    Folder outside;
    write(outside.path() / "secret.txt", "outside");
    std::error_code error;
    fs::create_directory_symlink(outside.path(), game.path() / "save", error);
    if (error)
        GTEST_SKIP() << "this system does not let the test make a link: " << error.message();
    const std::string root = game.path().string();
    std::FILE *file = nullptr;
    EXPECT_EQ(os::open_inside(root, "save/secret.txt", &file), os::Containment::outside);
    EXPECT_EQ(os::replace_inside(root, "save/s1.sav", &file), os::Containment::outside);
    EXPECT_EQ(os::replace_inside(root, "save/secret.txt", &file), os::Containment::outside);
    EXPECT_EQ(file, nullptr);
    // The result alone is not enough: a call could empty the file first and refuse afterwards. The
    // content shows that it was not touched.
    EXPECT_EQ(read(outside.path() / "secret.txt"), "outside");
    EXPECT_FALSE(fs::exists(outside.path() / "s1.sav"));
}

} // namespace
