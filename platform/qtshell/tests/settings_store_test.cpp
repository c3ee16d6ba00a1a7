// settings_store_test.cpp - the registry-style settings store over INI files.
#include "qtshell/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder, so no store file carries over from one test to
// another.
class SettingsStoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qtshell-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds
        // the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Runs after the test body has ended, when its local stores are already destroyed and can no
    // longer write here.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(SettingsStoreFiles, OpeningCreatesTheFileAndItsFolders) {
    // Neither the Maker folder nor the file exists yet.
    const fs::path file = folder / "Maker" / "Product.ini";
    {
        qtshell::SettingsStore store(file.string());
        EXPECT_EQ(store.read("Settings", "Anything"), std::nullopt);
    }
    // Nothing was written, so only the constructor can have made the file.
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(SettingsStoreFiles, WrittenTextReadsBackInItsSectionAfterReopening) {
    const std::string file = (folder / "store.ini").string();
    {
        // The inner scope destroys this store before the second one opens the same file.
        qtshell::SettingsStore store(file);
        EXPECT_TRUE(store.write("Settings", "NotFirstRun", "1"));
        EXPECT_TRUE(store.write("Settings", "Setting1", "-1"));
        // The same name as above in another section: -1 and 7 must both survive, which shows that
        // the section is part of the path.
        EXPECT_TRUE(store.write("Other", "Setting1", "7"));
    }
    qtshell::SettingsStore store(file);
    EXPECT_EQ(store.read("Settings", "NotFirstRun"), "1");
    EXPECT_EQ(store.read("Settings", "Setting1"), "-1");
    EXPECT_EQ(store.read("Other", "Setting1"), "7");
    EXPECT_EQ(store.read("Settings", "Setting2"), std::nullopt);
}

TEST_F(SettingsStoreFiles, HandEditedValuesReadAsTheirText) {
    const fs::path file = folder / "edited.ini";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the store opens it.
    std::ofstream(file) << "[Settings]\nSetting1=abc\nSetting2=\nSetting3= 4\n";
    qtshell::SettingsStore store(file.string());
    EXPECT_EQ(store.read("Settings", "Setting1"), "abc");
    // Present but empty is an empty text, not a missing value.
    EXPECT_EQ(store.read("Settings", "Setting2"), "");
    // The blank after the equals sign is dropped, so " 4" reads as "4".
    EXPECT_EQ(store.read("Settings", "Setting3"), "4");
}

TEST_F(SettingsStoreFiles, UnwritableStoreReportsFailure) {
    // A folder where the file should be: nothing can be stored.
    fs::create_directories(folder / "blocked.ini");
    {
        qtshell::SettingsStore store((folder / "blocked.ini").string());
        // The constructor does not report the failure; it first shows in the result of write.
        EXPECT_FALSE(store.write("Settings", "NotFirstRun", "1"));
    }
    qtshell::SettingsStore reopened((folder / "blocked.ini").string());
    EXPECT_EQ(reopened.read("Settings", "NotFirstRun"), std::nullopt);
}

TEST_F(SettingsStoreFiles, KeyLivesInTheUserConfigurationFolder) {
    const char *previous = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv; later, previous serves only to
    // tell whether the variable was set.
    std::string saved = previous ? previous : "";
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // EXPECT rather than ASSERT, so that a failure still reaches the restoring of the variable at
    // the end.
    EXPECT_EQ(qtshell::SettingsStore::file_for_key("Software\\Brassmoor\\Nightwell"),
              (folder / "Brassmoor" / "Nightwell.ini").string());
    {
        auto store = qtshell::SettingsStore::open_key("Software\\Brassmoor\\Nightwell");
        store->write("Settings", "NotFirstRun", "1");
    }
    // Read as plain text rather than through a store, to pin down the exact file layout: section
    // header, then name=value.
    std::ifstream in(folder / "Brassmoor" / "Nightwell.ini");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "[Settings]\nNotFirstRun=1\n");
    // A variable that was unset is removed again, not left behind as an empty one.
    if (previous)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
