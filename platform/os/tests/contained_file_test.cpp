// contained_file_test.cpp - game-folder files against links that lead out,
// links that stay in, refused names and files that are not files.
#include "os/contained_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace os_test {
namespace {

namespace fs = std::filesystem;

// A game folder beside a folder outside it, linked into it several ways.
class ContainedFolder : public ::testing::Test {
protected:
    // Builds the tree that the cases share. Relative link targets are resolved from the folder
    // that holds the link, so "a.lua" in scripts means scripts/a.lua, and "../scripts" in maps
    // means the game's own scripts folder. The FIFO is there because a plain open of one for
    // reading would wait for a writer and hang the test.
    ContainedFolder() {
        write_text(game_ / "scripts/a.lua", "inside");
        write_text(outside_ / "secret.txt", "outside");
        // The folder has to exist before a link can be made in it.
        fs::create_directories(game_ / "maps");
        fs::create_symlink("a.lua", game_ / "scripts/alias.lua");
        fs::create_symlink("../scripts", game_ / "maps/scripts");
        fs::create_symlink(outside_ / "secret.txt", game_ / "scripts/linked.lua");
        // The target is never created, so a write that simply followed this link would make a new
        // file outside the game folder.
        fs::create_symlink(outside_ / "nothing.txt", game_ / "scripts/dangling.lua");
        fs::create_symlink(outside_.path(), game_ / "save");
        // The link names itself, so following it never arrives at a file.
        fs::create_symlink("loop.lua", game_ / "scripts/loop.lua");
        ::mkfifo((game_ / "scripts/fifo.lua").c_str(), 0600);
        // A second way to the same game folder, for the case where the root itself is a link.
        fs::create_symlink(game_.path(), link_root_ / "game");
    }

    std::string root() const { return game_.path().string(); }
    // Closes the stream as well, so each opened file is read once and not used again.
    std::string read(std::FILE *file) {
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }

    TempFolder game_;
    TempFolder outside_;
    TempFolder link_root_;
};

struct OpenCase {
    const char *name;
    os::Containment result;
    const char *text; // what is read when opened
};

// The result depends on where a link ends, not on there being one: alias.lua and maps/scripts stay
// inside and can be read, while linked.lua and save lead out. A link that leads to no file is
// missing, as is anything that is not a regular file.
TEST_F(ContainedFolder, ReadsOnlyFilesThatLieInsideAfterLinks) {
    const OpenCase cases[] = {
        {"scripts/a.lua", os::Containment::inside, "inside"},
        {"scripts/alias.lua", os::Containment::inside, "inside"},
        {"maps/scripts/a.lua", os::Containment::inside, "inside"},
        {"./scripts/a.lua", os::Containment::inside, "inside"},
        {"scripts/linked.lua", os::Containment::outside, nullptr},
        {"save/secret.txt", os::Containment::outside, nullptr},
        {"scripts/dangling.lua", os::Containment::missing, nullptr},
        {"scripts/loop.lua", os::Containment::missing, nullptr},
        {"scripts/fifo.lua", os::Containment::missing, nullptr},
        {"scripts", os::Containment::missing, nullptr},
        {"scripts/none.lua", os::Containment::missing, nullptr},
        {"../outside.txt", os::Containment::bad_name, nullptr},
        {"scripts/../../x", os::Containment::bad_name, nullptr},
        {"/etc/os-release", os::Containment::bad_name, nullptr},
        {"scripts\\a.lua", os::Containment::bad_name, nullptr},
        {"..\\..\\etc\\passwd", os::Containment::bad_name, nullptr},
        {"C:/Windows/win.ini", os::Containment::bad_name, nullptr},
        {"scripts/a.lua:stream", os::Containment::bad_name, nullptr},
        {"", os::Containment::bad_name, nullptr},
    };
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE *file = nullptr;
        EXPECT_EQ(os::open_inside(root(), c.name, &file), c.result);
        // A null text also means that no stream may be handed out, so a refusal that still opened
        // the file would fail here.
        EXPECT_EQ(file != nullptr, c.text != nullptr);
        if (file) {
            EXPECT_EQ(read(file), c.text);
        }
    }
}

// Links in the root are followed before files are measured against it. Comparing a file's resolved
// path with the root as written would put every file here outside.
TEST_F(ContainedFolder, ARootReachedThroughALinkStillWorks) {
    std::FILE *file = nullptr;
    ASSERT_EQ(os::open_inside((link_root_ / "game").string(), "scripts/alias.lua", &file), os::Containment::inside);
    EXPECT_EQ(read(file), "inside");
    // Accepting a link as the root does not loosen the rule for the links below it.
    EXPECT_EQ(os::open_inside((link_root_ / "game").string(), "scripts/linked.lua", &file),
              os::Containment::outside);
}

struct WriteCase {
    const char *name;
    os::Containment result;
    // For a link this is the file it leads to: writing scripts/alias.lua must change
    // scripts/a.lua. If the link itself were replaced, a.lua would still hold "inside".
    const char *written_to; // the file of the game folder that gets "new", if any
};

// The dangling link is outside here but missing when read: reading finds nothing, while writing
// would create its target in the other folder.
TEST_F(ContainedFolder, WritesOnlyInsideAndLeavesNothingOutside) {
    const WriteCase cases[] = {
        {"scripts/new.txt", os::Containment::inside, "scripts/new.txt"},
        {"scripts/alias.lua", os::Containment::inside, "scripts/a.lua"},
        {"maps/scripts/made.txt", os::Containment::inside, "scripts/made.txt"},
        {"save/s1.sav", os::Containment::outside, nullptr},
        {"save/secret.txt", os::Containment::outside, nullptr},
        {"scripts/linked.lua", os::Containment::outside, nullptr},
        {"scripts/dangling.lua", os::Containment::outside, nullptr},
        {"scripts/fifo.lua", os::Containment::missing, nullptr},
        {"nofolder/x.txt", os::Containment::missing, nullptr},
        {"../x.txt", os::Containment::bad_name, nullptr},
        {"/tmp/x.txt", os::Containment::bad_name, nullptr},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE *file = nullptr;
        EXPECT_EQ(os::replace_inside(root(), c.name, &file), c.result);
        // This must stop the test on a mismatch, because the block below builds a path from
        // written_to, which may be null.
        ASSERT_EQ(file != nullptr, c.written_to != nullptr);
        if (file) {
            std::fputs("new", file);
            // The text may sit in the stream's buffer until the close, so the file is closed
            // before it is read back.
            EXPECT_EQ(std::fclose(file), 0);
            EXPECT_EQ(read_text(game_ / c.written_to), "new");
        }
    }
    // Checked after all cases: secret.txt could be reached through both save and linked.lua,
    // s1.sav through save, and nothing.txt through dangling.lua.
    EXPECT_EQ(read_text(outside_ / "secret.txt"), "outside");
    EXPECT_FALSE(fs::exists(outside_ / "s1.sav"));
    EXPECT_FALSE(fs::exists(outside_ / "nothing.txt"));
}

TEST_F(ContainedFolder, RenamesWithinOneProvenFolder) {
    write_text(game_ / "scripts/from.txt", "moved");
    // The source exists, so the refusal below comes from the link and not from a missing file.
    write_text(outside_ / "from.txt", "stays");
    EXPECT_EQ(os::rename_inside(root(), "scripts/from.txt", "scripts/to.txt"), os::Containment::inside);
    EXPECT_EQ(read_text(game_ / "scripts/to.txt"), "moved");
    EXPECT_EQ(os::rename_inside(root(), "save/from.txt", "save/to.txt"), os::Containment::outside);
    EXPECT_EQ(read_text(outside_ / "from.txt"), "stays");
    // Both folders lie inside and the source exists after the first rename; the name is refused
    // because the two folders differ.
    EXPECT_EQ(os::rename_inside(root(), "scripts/to.txt", "maps/to.txt"), os::Containment::bad_name);
    EXPECT_EQ(os::rename_inside(root(), "scripts/none.txt", "scripts/to2.txt"), os::Containment::missing);
}

TEST_F(ContainedFolder, FindsFilesAndFoldersOfTheirKind) {
    EXPECT_EQ(os::find_inside(root(), "scripts/alias.lua"), os::Containment::inside);
    EXPECT_EQ(os::find_inside(root(), "scripts", true), os::Containment::inside);
    EXPECT_EQ(os::find_inside(root(), "maps/scripts", true), os::Containment::inside);
    EXPECT_EQ(os::find_inside(root(), "scripts"), os::Containment::missing);
    // The link does lead to a folder, so the kind matches; the answer is outside because of where
    // that folder lies.
    EXPECT_EQ(os::find_inside(root(), "save", true), os::Containment::outside);
    EXPECT_EQ(os::find_inside(root(), "scripts/linked.lua"), os::Containment::outside);
    EXPECT_EQ(os::find_inside(root(), "scripts/fifo.lua"), os::Containment::missing);
    EXPECT_EQ(os::find_inside(root(), "../scripts", true), os::Containment::bad_name);
}

} // namespace
} // namespace os_test
