// String packages: loading, the level package, lookups and their reports,
// and packages whose fields lie.
#include "interface/host_calls.h"
#include "resources/package_set.h"
#include "resources/string_package.h"
#include "resources/text_lookup.h"

#include "fake_host.h"
#include "game_files.h"
#include "package_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>

namespace {

// Fixture for tests that read packages through a fake host. A test either fills its own `set` or
// calls rebuild_packages, which fills the process-wide hudkit::packages() that lookup and
// lookup_level read. Console text gathers in `host`, and package files come from `files`.
class Packages : public ::testing::Test {
protected:
    // The file slots go into the table before the library is given it, so loads in the test body
    // find the files written through `files`.
    void SetUp() override {
        table = host.make_table();
        files.add_slots(table);
        hudkit::set_host_table(table);
    }
    // The process-wide set outlives a single test, so it is replaced by an empty one here. Without
    // that, packages loaded by one test would still answer lookups in the next.
    void TearDown() override { hudkit::packages() = hudkit::PackageSet{}; }

    // Returns the console text gathered since the last call and leaves it empty, so each
    // expectation sees just the reports of the steps before it. Tests also call it to drop load
    // lines they do not check.
    std::string take_console() { return std::exchange(host.console, {}); }

    FakeHost host;
    GameFiles files;
    hudkit_host_table table{};
    hudkit::PackageSet set;
    char out[hudkit::result_buffer_size];
};

// The empty second key ends the directory. The load line still says 3, the header's count, while
// one entry is kept, so "Third" is not found although its own fields are sound.
TEST_F(Packages, ADirectoryEndingEarlyKeepsTheHeaderCountInTheLoadLine) {
    files.write("system/early.dat", package_bytes({{"First", "one"}, {"", "two"}, {"Third", "three"}}));
    set.LoadPackage("early");
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"early\"... (3)\n");
    ASSERT_EQ(set.find("early")->entries().size(), 1u);
    EXPECT_TRUE(set.GetString("early", "First", out, nullptr));
    EXPECT_STREQ(out, "one");
    EXPECT_FALSE(set.GetString("early", "Third", out, nullptr));
    EXPECT_EQ(take_console(), "ERROR: String \"Third\" not found in \"early\"\n");
}

TEST_F(Packages, KeysAndPackageNamesIgnoreLetterCase) {
    files.write("system/GameUI.dat", package_bytes({{"UI_Health", "Health"}}));
    set.LoadPackage("GameUI");
    take_console();
    set.LoadPackage("GAMEUI");
    EXPECT_EQ(take_console(), "") << "a second load under another letter case does nothing";
    // The length starts at a value no text can have, so the 6 below proves that GetString wrote
    // it.
    int length = -1;
    EXPECT_TRUE(set.GetString("gameui", "ui_health", out, &length));
    EXPECT_STREQ(out, "Health");
    EXPECT_EQ(length, 6);
}

TEST_F(Packages, FailuresReportAndGiveTheKey) {
    // "NoOffset" has an offset field of 0 and "NoLength" a length field of 0. Both entries load
    // and are counted; their extents are judged at lookup, which gives a different report from a
    // key that is missing.
    files.write("system/GameUI.dat",
                package_bytes({{"Good", "text"}, {"NoOffset", "x", {}, {}, 0u}, {"NoLength", "", {}, 0}}));
    set.LoadPackage("GameUI");
    set.LoadPackage("Absent");
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"GameUI\"... (3)\n"
                              "HUDKIT: Loading package \"Absent\"... Failed\n");
    struct Case {
        const char *package, *key, *report;
    } cases[] = {
        {"Absent", "Good", "ERROR: Package \"Absent\" not loaded\n"},
        {"GameUI", "Missing", "ERROR: String \"Missing\" not found in \"GameUI\"\n"},
        {"GameUI", "NoOffset", "ERROR: String \"NoOffset\" has bad extents\n"},
        {"GameUI", "NoLength", "ERROR: String \"NoLength\" has bad extents\n"},
    };
    // A failed lookup still fills the outputs: the key stands in for the text and the length is
    // the key's, such as 7 for "Missing".
    for (const Case &c : cases) {
        int length = -1;
        EXPECT_FALSE(set.GetString(c.package, c.key, out, &length)) << c.key;
        EXPECT_STREQ(out, c.key);
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.key)));
        EXPECT_EQ(take_console(), c.report);
    }
    // A null package name also returns false, but unlike the failures above it does not copy the
    // key, so the buffer keeps its old content.
    std::strcpy(out, "untouched");
    EXPECT_FALSE(set.GetString(nullptr, "Good", out, nullptr));
    EXPECT_FALSE(set.GetString("GameUI", "Good", {}, nullptr));
    EXPECT_STREQ(out, "untouched");
}

TEST_F(Packages, LevelNameRule) {
    struct Case {
        const char *level, *package;
    } cases[] = {
        {"maps/c1a0.bsp", "c1a0"},
        {"maps\\test.bsp", "test"},
        {"test", "test"},                // no ".bsp": the full name
        {"abc/maps/x.bsp", "aps/x"},     // "maps/" anywhere drops the first five
        {"x.bsp.old", "x.bsp"},          // ".bsp" anywhere cuts the last four
        {"maps/x", "x"},
        {"MAPS/x.BSP", "MAPS/x.BSP"},    // both tests are case-sensitive
    };
    // Traced for "abc/maps/x.bsp": "maps/" is found, so five characters go from the front, leaving
    // "aps/x.bsp". Then ".bsp" is found, so four go from the end, leaving "aps/x".
    for (const Case &c : cases)
        EXPECT_EQ(hudkit::level_package_name(c.level), c.package) << c.level;
}

TEST_F(Packages, TheLevelPackageComesFirstThenGameUI) {
    files.write("system/GameUI.dat", package_bytes({{"Title", "shared title"}, {"Only", "only shared"}}));
    files.write("system/courtyard.dat", package_bytes({{"Title", "level title"}}));
    // The level name has to be set before rebuild_packages, which derives the second package's
    // name from it.
    files.level = "maps/courtyard.bsp";
    hudkit::rebuild_packages();
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"GameUI\"... (2)\n"
                              "HUDKIT: Loading package \"courtyard\"... (1)\n");
    EXPECT_STREQ(hudkit::lookup_level("title"), "level title");
    EXPECT_STREQ(hudkit::lookup("title"), "shared title");
    // A miss in the level package is reported even when GameUI then supplies the text, so a
    // successful lookup_level can still leave an ERROR line.
    EXPECT_STREQ(hudkit::lookup_level("Only"), "only shared");
    EXPECT_EQ(take_console(), "ERROR: String \"Only\" not found in \"courtyard\"\n");
    EXPECT_STREQ(hudkit::lookup_level("Nowhere"), "Nowhere");
    EXPECT_EQ(take_console(), "ERROR: String \"Nowhere\" not found in \"courtyard\"\n"
                              "ERROR: String \"Nowhere\" not found in \"GameUI\"\n");
    EXPECT_STREQ(hudkit::lookup(""), "");
    EXPECT_STREQ(hudkit::lookup_level(""), "");
    EXPECT_EQ(take_console(), "");
}

TEST_F(Packages, WithoutALevelNameOnlyGameUIIsRead) {
    files.write("system/GameUI.dat", package_bytes({{"Title", "shared title"}}));
    hudkit::rebuild_packages();
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"GameUI\"... (1)\n"
                              "HUDKIT: Couldn't get level name!\n");
    // With no level package recorded, lookup_level goes straight to GameUI and reports no miss.
    EXPECT_EQ(hudkit::packages().level_package(), "");
    EXPECT_STREQ(hudkit::lookup_level("Title"), "shared title");
    EXPECT_EQ(take_console(), "");
}

TEST_F(Packages, TheFifthLookupOverwritesTheFirst) {
    files.write("system/GameUI.dat",
                package_bytes({{"K1", "one"}, {"K2", "two"}, {"K3", "three"}, {"K4", "four"}, {"K5", "five"}}));
    hudkit::rebuild_packages();
    // Results sit in four buffers used in turn, shared by lookup and lookup_level. K1 to K4 take
    // one each and K5 comes round to K1's, so a returned pointer keeps its text for three more
    // lookups with a non-empty key.
    const char *first = hudkit::lookup("K1");
    hudkit::lookup(""); // an empty key uses no buffer
    const char *second = hudkit::lookup("K2");
    hudkit::lookup_level("K3");
    hudkit::lookup("K4");
    EXPECT_STREQ(first, "one");
    const char *fifth = hudkit::lookup("K5");
    EXPECT_EQ(fifth, first);
    EXPECT_STREQ(first, "five");
    EXPECT_STREQ(second, "two");
}

TEST_F(Packages, TextsAreReadFromTheOpenFileAtEachLookup) {
    files.write("system/GameUI.dat", package_bytes({{"Key", "before"}}));
    hudkit::rebuild_packages();
    EXPECT_STREQ(hudkit::lookup("Key"), "before");
    // The directory in memory still says offset 23 (12 + 2 + 3 + 6) and length 6. "after!" is as
    // long as "before", so those old fields fit the new text.
    files.write("system/GameUI.dat", package_bytes({{"Key", "after!"}})); // same file, same layout
    EXPECT_STREQ(hudkit::lookup("Key"), "after!");
}

// Read system calls this process has made so far (/proc/self/io), or -1
// where the system does not say.
long long read_calls() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "syscr:")
            return value;
    return -1;
}

// The directory comes in a few large reads, not four per entry; each text
// is still read from the file at its lookup, in one read.
TEST(StringPackage, TheDirectoryIsReadInOneGoAndTextsAtEachLookup) {
    if (read_calls() < 0)
        GTEST_SKIP() << "no read count in /proc/self/io";
    const long long asked = read_calls();
    // Asking for the count costs reads too. Two calls in a row give that cost, which is subtracted
    // from each difference below.
    const long long overhead = read_calls() - asked; // the reads of asking itself
    const std::filesystem::path path = std::filesystem::path(NW_BINARY_DIR) / "big_package.dat";
    for (int entries : {1, 1000, 100000}) {
        SCOPED_TRACE(entries);
        std::vector<RawEntry> raw;
        for (int i = 0; i < entries; ++i)
            raw.push_back({"Key" + std::to_string(i), "text " + std::to_string(i)});
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the package opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << package_bytes(raw);

        const long long before = read_calls();
        hudkit::StringPackage package(std::fopen(path.string().c_str(), "rb"), "big");
        // The same limit holds for all three sizes. At 100000 entries the directory is about 1.6
        // MB, so reading it entry by entry would go far past 5.
        EXPECT_LE(read_calls() - before - overhead, 5) << "reads while opening";
        ASSERT_EQ(package.entries().size(), static_cast<size_t>(entries));

        // Finding the last key, here in another letter case, shows that the directory was read to
        // its end.
        const hudkit::PackageEntry *last = package.find(("key" + std::to_string(entries - 1)).c_str());
        ASSERT_NE(last, nullptr);
        char out[hudkit::result_buffer_size];
        const long long before_lookup = read_calls();
        ASSERT_TRUE(package.read_text(*last, out));
        EXPECT_EQ(read_calls() - before_lookup - overhead, 1);
        EXPECT_EQ(std::string(out), "text " + std::to_string(entries - 1));
    }
    std::filesystem::remove(path);
}

TEST_F(Packages, RebuildingClosesThePreviousFiles) {
    files.write("system/GameUI.dat", package_bytes({{"Key", "text"}}));
    files.write("system/level.dat", package_bytes({{"Key", "text"}}));
    files.level = "maps/level.bsp";
    // Counts this process's open descriptors. The iterator holds one on the folder itself, but it
    // does so at each call, so it cancels out in the comparison.
    auto open_files = [] {
        auto fds = std::filesystem::directory_iterator("/proc/self/fd");
        return std::distance(begin(fds), end(fds));
    };
    hudkit::rebuild_packages();
    auto after_one = open_files();
    // Each rebuild opens two packages. If the old files stayed open, the count would grow by 40
    // over these rounds.
    for (int i = 0; i < 20; ++i)
        hudkit::rebuild_packages();
    EXPECT_EQ(open_files(), after_one);
}

TEST_F(Packages, ALevelNameCannotClimbOutOfTheSystemFolder) {
    files.write("system/GameUI.dat", package_bytes({{"Key", "text"}}));
    // This file exists exactly where "system/../outside.dat" would lead, so the "Failed" line
    // below cannot come from a missing file.
    files.write("outside.dat", package_bytes({{"Key", "outside"}}));
    files.level = "maps/../outside.bsp";
    hudkit::rebuild_packages();
    EXPECT_EQ(take_console(), "HUDKIT: Loading package \"GameUI\"... (1)\n"
                              "HUDKIT: Loading package \"../outside\"... Failed\n");
    EXPECT_STREQ(hudkit::lookup_level("Key"), "text");
    // Just a whole ".." path part is refused, with either slash as separator. Subfolders and names
    // that merely begin with two dots pass.
    EXPECT_TRUE(hudkit::package_name_allowed("episode1/level"));
    EXPECT_TRUE(hudkit::package_name_allowed("..name"));
    EXPECT_FALSE(hudkit::package_name_allowed("a\\..\\b"));
    EXPECT_FALSE(hudkit::package_name_allowed(".."));
}

// Fields the format leaves open: loading stops where the data stops making
// sense, and no text is read past the file or written past the result buffer.
TEST_F(Packages, LyingFieldsNeverReadOrWritePastTheData) {
    const std::string long_text(8191, 'x');
    const std::string too_long(8192, 'y');
    std::string truncated = package_bytes({{"Kept", "kept"}, {"Cut", "cut"}});
    // The header and first entry take 24 bytes, and 4 more hold the second key's length and "Cu".
    // "Kept" stays in the directory, but its text would start at 35 in a file of 28 bytes, so its
    // lookup fails.
    truncated.resize(12 + (2 + 4 + 6) + 4); // inside the second entry's key
    // A bad key length ends the directory at that entry, while a bad text length or offset keeps
    // the entry and fails its lookup. In "count_too_large" the third entry would begin in the
    // texts: "on" read as a length is 28271, so loading stops at two. In "text_past_end" the text
    // starts at 21 and claims 30 bytes of a 24-byte file.
    struct Case {
        const char *name;
        std::string bytes;
        size_t entries;       // directory entries kept
        const char *key;      // looked up afterwards
        const char *expected; // its text, or the key itself
    } cases[] = {
        {"truncated", truncated, 1, "Kept", nullptr},
        {"short_header", std::string("NWSTRPAK\1\0", 10), 0, "Kept", nullptr},
        {"count_too_large", package_bytes({{"A", "one"}, {"B", "two"}}, 1000), 2, "B", "two"},
        {"key_length_64", package_bytes({{"A", "one"}, {std::string(64, 'k'), "two"}}), 1, "A", "one"},
        {"key_length_negative", package_bytes({{"A", "one"}, {"B", "two", -1}}), 1, "A", "one"},
        {"length_negative", package_bytes({{"A", "one", {}, -3}}), 1, "A", nullptr},
        {"length_8191", package_bytes({{"A", long_text}}), 1, "A", long_text.c_str()},
        {"length_8192", package_bytes({{"A", too_long}}), 1, "A", nullptr},
        {"offset_past_end", package_bytes({{"A", "one", {}, {}, 1000000u}}), 1, "A", nullptr},
        {"text_past_end", package_bytes({{"A", "one", {}, 30}}), 1, "A", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hudkit::PackageSet local;
        files.write(std::string("system/") + c.name + ".dat", c.bytes);
        local.LoadPackage(c.name);
        // Even a file with a cut header counts as loaded, with no entries, so its lookups report a
        // missing string and not a missing package.
        ASSERT_NE(local.find(c.name), nullptr);
        EXPECT_EQ(local.find(c.name)->entries().size(), c.entries);
        // The filler leaves no terminator in the buffer, so the comparison below passes only if
        // GetString ended the string itself.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(local.GetString(c.name, c.key, out, nullptr), c.expected != nullptr);
        EXPECT_STREQ(out, c.expected ? c.expected : c.key);
    }
    // A key that is an earlier result, in the very buffer a text running past
    // the end of the file would be read into, comes back whole.
    hudkit::PackageSet local;
    // Reads the file that the loop above wrote for the case of this name.
    local.LoadPackage("text_past_end");
    take_console();
    std::strcpy(out, "A");
    EXPECT_FALSE(local.GetString("text_past_end", out, out, nullptr));
    EXPECT_STREQ(out, "A");
    EXPECT_EQ(take_console(), "ERROR: String \"A\" has bad extents\n");
}

TEST_F(Packages, AKeyReturnedAsTheTextIsCutToTheBuffer) {
    // No GameUI.dat was written, so each lookup in this test fails and hands back its key.
    hudkit::rebuild_packages();
    take_console();
    const std::string key(10000, 'k');
    EXPECT_EQ(std::strlen(hudkit::lookup(key.c_str())), static_cast<size_t>(hudkit::result_buffer_size - 1));
    const char *key_back = hudkit::lookup("Missing");
    // The long key took one buffer and "Missing" the second. These four calls use the third,
    // fourth, first and second, so the last one copies its key onto itself.
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(hudkit::lookup(key_back), "Missing"); // the fourth writes over its own key
    // Eight bytes hold seven characters and the terminator. The length reports the 7 copied, not
    // the key's 15.
    char small[8];
    int length = 0;
    EXPECT_FALSE(set.GetString("GameUI", "LongerThanSeven", small, &length));
    EXPECT_STREQ(small, "LongerT");
    EXPECT_EQ(length, 7);
}

} // namespace
