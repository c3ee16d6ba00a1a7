// choices_storage_test.cpp - quality presets, the reading rules of stored
// values, loading and storing the choices, and the AutoStart decision.
#include "auto_start.h"
#include "fake_platform.h"
#include "preset_table.h"
#include "stored_choices.h"

#include <gtest/gtest.h>

#include <optional>

namespace launcher::testing {
namespace {

// Checks the quality presets, the parsing of stored texts, the loading and storing of choices and
// the automatic start decision. with_options builds inputs as well as expected values: one level,
// and one value shared by the option boxes. The storage tests fill or inspect the settings map of
// a FakePlatform under "Section/Name" and mostly compare whole objects, so a change to a box or
// entry that should have been left alone also fails.
Choices with_options(int level, int option_value) {
    Choices choices;
    choices.box(level_box) = level;
    for (int number = first_option_box; number <= box_count; ++number)
        choices.box(number) = option_value;
    return choices;
}

TEST(PresetTable, EachLevelSetsEveryOptionBoxFromItsRow) {
    // Expected option boxes 2..11 per level, as the presets are published.
    const std::array<std::array<int, 10>, 4> expected{{
        {0, 0, 0, 1, 0, 1, 0, 0, 0, 0},
        {1, 0, 0, 1, 1, 2, 0, 1, 1, 1},
        {1, 1, 0, 2, 2, 3, 1, 1, 2, 2},
        {1, 1, 1, 3, 3, 3, 1, 1, 3, 2},
    }};
    for (int level = 0; level < quality_level_count; ++level) {
        // Boxes the player had set by hand are overwritten too.
        Choices choices = with_options(level, 7);
        // The 7 put in beforehand occurs nowhere in the table, so a box that was skipped would
        // show. For level 1, box 7 is column 5 and must become 2.
        ApplyPreset(choices);
        EXPECT_EQ(choices.box(level_box), level);
        for (int column = 0; column < option_box_count; ++column)
            EXPECT_EQ(choices.box(first_option_box + column), expected[level][column])
                << "level " << level << " box " << first_option_box + column;
    }
}

TEST(PresetTable, LevelWithoutRowLeavesTheOptionsAlone) {
    // These are the two values just outside the table: -1 below the first row and the count
    // itself, one past the last.
    for (int level : {no_selection, quality_level_count}) {
        Choices choices = with_options(level, 1);
        ApplyPreset(choices);
        EXPECT_EQ(choices, with_options(level, 1)) << "level " << level;
    }
}

struct ReadCase {
    std::optional<std::string> stored;
    int as_index;   // read with default -1
    bool as_flag;   // read with default false
};

void PrintTo(const ReadCase &c, std::ostream *out) { *out << (c.stored ? "\"" + *c.stored + "\"" : "missing"); }

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRules, TextReadsAsDecimalOrDefault) {
    const ReadCase &c = GetParam();
    FakePlatform platform;
    // A case without text leaves both names out of the map, which tests the missing entry apart
    // from the empty text.
    if (c.stored) {
        platform.settings["Settings/Setting4"] = *c.stored;
        platform.settings["Settings/NotFirstRun"] = *c.stored;
    }
    Choices choices = with_options(initial_level, 0);
    // 5 is not the expected index of any case, so a box left alone cannot be mistaken for one that
    // was set.
    choices.box(4) = 5;
    LoadChoices(platform, choices);
    // A negative reading leaves the box as it was.
    EXPECT_EQ(choices.box(4), c.as_index >= 0 ? c.as_index : 5);
    // The same text is read as a flag here. Any readable number but 0 counts as true, even -7,
    // while unreadable text gives the default false.
    EXPECT_EQ(ReadNotFirstRun(platform), c.as_flag);
}

// 2147483647 is the largest 32-bit int and is accepted; one more reads as the default instead of
// wrapping round. A single sign is allowed, but the whole text must be a number: "3x" gives -1,
// not 3, and blanks on either side spoil it too.
INSTANTIATE_TEST_SUITE_P(
    StoredText, ReadingRules,
    ::testing::Values(ReadCase{std::nullopt, -1, false}, ReadCase{"0", 0, false}, ReadCase{"3", 3, true},
                      ReadCase{"+3", 3, true}, ReadCase{"-1", -1, true}, ReadCase{"-7", -7, true},
                      ReadCase{"2147483647", 2147483647, true}, ReadCase{"2147483648", -1, false},
                      ReadCase{"", -1, false}, ReadCase{" 3", -1, false}, ReadCase{"3 ", -1, false},
                      ReadCase{"3x", -1, false}, ReadCase{"0x3", -1, false}, ReadCase{"$3", -1, false},
                      ReadCase{"1.0", -1, false}, ReadCase{"+", -1, false}, ReadCase{"+-3", -1, false},
                      ReadCase{"yes", -1, false}));

TEST(LoadChoices, SetsOnlyTheBoxesWithAStoredIndex) {
    FakePlatform platform;
    // "Setting5" holds a readable but negative index and "Other/Setting2" lies in another section,
    // so neither may change a box.
    platform.settings = {{"Settings/Setting1", "0"}, {"Settings/Setting3", "1"},
                         {"Settings/Setting5", "-1"}, {"Settings/Setting11", "2"},
                         {"Other/Setting2", "1"}};
    Choices choices = with_options(initial_level, 0);
    LoadChoices(platform, choices);
    // "Setting1" is the level box, so the stored "0" replaces the initial level; 0 is a real
    // index, not a sign for "nothing stored".
    Choices expected = with_options(0, 0);
    expected.box(3) = 1;
    expected.box(11) = 2;
    EXPECT_EQ(choices, expected);
    // One entry means that all eleven reads share a single opened key.
    EXPECT_EQ(platform.opened_keys, std::vector<std::string>{"Software\\Brassmoor\\Nightwell"});
}

TEST(StoreChoices, RunFlagAlwaysAndTheElevenIndexesOnlyWhenAsked) {
    Choices choices = with_options(3, 1);
    // An empty selection is stored like any other index, as "-1". Loading it later leaves the box
    // as it is.
    choices.box(6) = no_selection;
    FakePlatform flag_only;
    StoreChoices(flag_only, choices, StoreScope::RunFlagOnly);
    EXPECT_EQ(flag_only.settings, (std::map<std::string, std::string>{{"Settings/NotFirstRun", "1"}}));

    FakePlatform everything;
    StoreChoices(everything, choices, StoreScope::AllChoices);
    std::map<std::string, std::string> expected{{"Settings/NotFirstRun", "1"}, {"Settings/Setting1", "3"}};
    for (int number = 2; number <= box_count; ++number)
        expected["Settings/" + setting_name(number)] = number == 6 ? "-1" : "1";
    EXPECT_EQ(everything.settings, expected);
}

TEST(StoreChoices, StoredChoicesLoadBackUnchanged) {
    FakePlatform platform;
    Choices stored = with_options(1, 0);
    stored.box(5) = 3;
    stored.box(10) = 2;
    StoreChoices(platform, stored, StoreScope::AllChoices);
    // The option boxes start at 1 while the stored ones hold 0, 2 or 3, so a match must come from
    // the store.
    Choices loaded = with_options(initial_level, 1);
    LoadChoices(platform, loaded);
    EXPECT_EQ(loaded, stored);
}

struct AutoStartCase {
    std::optional<std::string> not_first_run;
    std::string command_line;
    StartMode expected;
};

void PrintTo(const AutoStartCase &c, std::ostream *out) {
    *out << (c.not_first_run ? *c.not_first_run : "missing") << " | " << c.command_line;
}

class AutoStartDecision : public ::testing::TestWithParam<AutoStartCase> {};

// An automatic start needs both a run flag that reads as true and a command line without the setup
// switch.
TEST_P(AutoStartDecision, StoredRunFlagAndSetupSwitch) {
    const AutoStartCase &c = GetParam();
    FakePlatform platform;
    if (c.not_first_run)
        platform.settings["Settings/NotFirstRun"] = *c.not_first_run;
    platform.command_line_text = c.command_line;
    EXPECT_EQ(DecideAutoStart(platform), c.expected) << c.command_line;
}

// The switch is looked for as plain text anywhere in the command line, with case respected. So
// "x-setupy" and a folder called "my -setup copy" bring up the window, while "-SETUP" and "-set
// up" do not. "junk" as the flag reads as false.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AutoStartDecision,
    ::testing::Values(
        AutoStartCase{std::nullopt, "/opt/nw/nightwell", StartMode::Window},
        AutoStartCase{"0", "/opt/nw/nightwell", StartMode::Window},
        AutoStartCase{"junk", "/opt/nw/nightwell", StartMode::Window},
        AutoStartCase{"1", "/opt/nw/nightwell", StartMode::Automatic},
        AutoStartCase{"1", "/opt/nw/nightwell -setup", StartMode::Window},
        AutoStartCase{"1", "-setup /opt/nw/nightwell", StartMode::Window},
        AutoStartCase{"1", "/opt/nw/nightwell x-setupy", StartMode::Window},
        AutoStartCase{"1", "\"/games/my -setup copy/nightwell\"", StartMode::Window},
        AutoStartCase{"1", "/opt/nw/nightwell -SETUP", StartMode::Automatic},
        AutoStartCase{"1", "/opt/nw/nightwell -set up", StartMode::Automatic}));

} // namespace
} // namespace launcher::testing
