// Themes: the built-in theme, reading the theme file with its counting and
// error rules, and switching themes.
#include "interface/host_calls.h"
#include "resources/theme_file.h"
#include "resources/theme_list.h"

#include "fake_host.h"
#include "game_files.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Rgba = std::array<int, 4>;

// Turns a stored colour into an array so that one EXPECT_EQ compares, and on failure prints, all
// four components. The fourth is in stored form, where 0 is opaque and 255 invisible.
Rgba rgba(const hudkit::ThemeColor &c) { return {c.r, c.g, c.b, c.a}; }

class Themes : public ::testing::Test {
protected:
    void SetUp() override {
        // The file slots go into the table before it is handed to the library, so LoadThemes finds
        // them when a test calls it.
        table = host.make_table();
        files.add_slots(table);
        hudkit::set_host_table(table);
    }

    // Loads `text` as the theme file into a fresh list.
    void load(const std::string &text) {
        // The fake file must be written first, because LoadThemes reads and reports in the same
        // call. The console text is left for the test to compare.
        files.write("gfx/vgui/themes.txt", text);
        list.LoadThemes();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const hudkit::Theme &theme : list.themes())
            out.emplace_back(theme.name);
        return out;
    }

    FakeHost host;
    GameFiles files;
    hudkit_host_table table{};
    hudkit::ThemeList list;
};

TEST_F(Themes, TheDefaultThemeHasTheBuiltInColours) {
    // No load has run here: a new list already holds the default theme at index 0 and has it
    // selected.
    ASSERT_EQ(names(), std::vector<std::string>{"_default"});
    const hudkit::Theme &theme = list.current();
    EXPECT_EQ(theme.index, 0);
    int r, g, b, a;
    theme.getBackgroundColor(false, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{0, 0, 0, 160}));
    theme.getBackgroundColor(true, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{128, 64, 0, 120}));
    theme.getBorderColor(false, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 160, 0, 128}));
    theme.getBorderColor(true, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 255, 255, 64}));
    theme.getPrimaryFontColor(false, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 160, 0, 100}));
    theme.getPrimaryFontColor(true, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 255, 255, 50}));
    // The first index of font picks the first or second value of a key, the second index picks
    // primary (0) or secondary (1).
    EXPECT_EQ(rgba(theme.font[0][1]), (Rgba{255, 255, 0, 128}));
    EXPECT_EQ(rgba(theme.font[1][1]), (Rgba{255, 255, 128, 64}));
    theme.getWarningColor(false, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 0, 0, 100}));
    theme.getWarningColor(true, r, g, b, a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 0, 0, 50}));
}

TEST_F(Themes, AMissingOrEmptyFile) {
    list.LoadThemes();
    // The comparison is exact, so a missing file must give this one message and no count line
    // after it. An empty file counts as read and reports 0 themes.
    EXPECT_EQ(host.console, "HUDKIT: failed to load \"gfx/vgui/themes.txt\"");
    host.console.clear();
    load("");
    EXPECT_EQ(host.console, "HUDKIT: 0 themes loaded\n");
    EXPECT_EQ(names(), std::vector<std::string>{"_default"});
    // Each buffer the host handed out must be given back, also when the text in it was empty.
    EXPECT_EQ(files.frees, files.loads);
}

TEST_F(Themes, TheDarkExampleStoresOpacityAsTransparency) {
    // The file gives opacity and the theme stores 255 minus it, so 255 in the text becomes 0 in
    // both border colours.
    load("dark\n{\n  BorderColor \"255 0 0 255\" \"255 255 255 255\"\n}\n");
    EXPECT_EQ(host.console, "HUDKIT: 1 themes loaded\n");
    ASSERT_EQ(names(), (std::vector<std::string>{"_default", "dark"}));
    const hudkit::Theme &dark = list.themes()[1];
    // Serves as the reference for keys the file leaves out: a theme starts from the built-in
    // colours and overwrites just what its body names.
    const hudkit::Theme builtin = hudkit::builtin_theme(0, "");
    EXPECT_EQ(dark.index, 1);
    EXPECT_EQ(rgba(dark.border[0]), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(rgba(dark.border[1]), (Rgba{255, 255, 255, 0}));
    EXPECT_EQ(rgba(dark.background[0]), rgba(builtin.background[0]));
    EXPECT_EQ(rgba(dark.warning[1]), rgba(builtin.warning[1]));

    EXPECT_TRUE(list.SetCurrentTheme(1));
    EXPECT_EQ(list.current().index, 1);
    // Going back to 0 first makes the lookup by name prove something, since theme 1 was already
    // selected.
    EXPECT_TRUE(list.SetCurrentTheme(0));
    EXPECT_TRUE(list.SetCurrentTheme("DARK"));
    EXPECT_STREQ(list.current().name, "dark");
}

TEST_F(Themes, ColourValues) {
    // Four different components show which ones were kept. The 4 is already in stored form and is
    // not inverted: "10 20 30" ends in 4, not 251.
    const hudkit::ThemeColor fallback{1, 2, 3, 4};
    struct Case {
        const char *value;
        Rgba stored;
    } cases[] = {
        {"0 0 0 95", {0, 0, 0, 160}},
        {"127 63 0 135", {127, 63, 0, 120}},
        {"256 -1 511 0", {0, 255, 255, 255}},       // low bytes; opacity 0 is invisible
        {"  7\t8\n9   10", {7, 8, 9, 245}},          // any white space between
        {"99999999999 0 0 255", {99999999999 % 256, 0, 0, 0}},
        {"10 20", {10, 20, 3, 4}},                    // components not given keep the fallback
        {"10 20 30", {10, 20, 30, 4}},
        {"", {1, 2, 3, 4}},
        {"}", {1, 2, 3, 4}},
        {"5 x 7 8", {5, 2, 3, 4}},                   // the scan stops at the first non-number
    };
    // Out-of-range numbers keep their low byte: 256 gives 0, and -1 and 511 give 255. The low byte
    // of 99999999999 is 255 as well, so red is stored as 255 there.
    for (const Case &c : cases)
        EXPECT_EQ(rgba(hudkit::parse_theme_color(c.value, fallback)), c.stored) << '"' << c.value << '"';
}

TEST_F(Themes, AKeyWithOneValueSwallowsTheClosingBrace) {
    // Each colour key takes the next two tokens whatever they are. Here the first "}" becomes the
    // second border value, so the body runs on to the brace after BackgroundColor.
    load("a { BorderColor \"1 2 3 4\" }\n"
         "    BackgroundColor \"5 6 7 8\" \"9 9 9 9\" }\n"
         "b { }\n");
    EXPECT_EQ(host.console, "HUDKIT: 2 themes loaded\n");
    ASSERT_EQ(names(), (std::vector<std::string>{"_default", "a", "b"}));
    const hudkit::Theme &a = list.themes()[1];
    const hudkit::Theme builtin = hudkit::builtin_theme(0, "");
    // Opacity 4 is stored as 255 - 4 = 251, and in the same way 8 gives 247 and 9 gives 246 below.
    EXPECT_EQ(rgba(a.border[0]), (Rgba{1, 2, 3, 251}));
    EXPECT_EQ(rgba(a.border[1]), rgba(builtin.border[1])) << "\"}\" as a value gives no number";
    EXPECT_EQ(rgba(a.background[0]), (Rgba{5, 6, 7, 247})) << "read as part of the same body";
    EXPECT_EQ(rgba(a.background[1]), (Rgba{9, 9, 9, 246}));
}

TEST_F(Themes, UnknownTokensInABodyAreSkippedOneByOne) {
    // Shadow is no known key, so it is skipped alone and its value is then skipped as another
    // unknown token. The lower-case warningcolor shows that keys ignore letter case.
    load("t {\n"
         "  Shadow \"1 2 3 4\"\n"
         "  warningcolor \"10 20 30 40\" \"50 60 70 80\"\n"
         "  PrimaryFontColor \"1 1 1 1\" \"2 2 2 2\" SecondaryFontColor \"3 3 3 3\" \"4 4 4 4\"\n"
         "}\n");
    EXPECT_EQ(host.console, "HUDKIT: 1 themes loaded\n");
    ASSERT_EQ(list.themes().size(), 2u);
    const hudkit::Theme &t = list.themes()[1];
    EXPECT_EQ(rgba(t.warning[0]), (Rgba{10, 20, 30, 215}));
    EXPECT_EQ(rgba(t.warning[1]), (Rgba{50, 60, 70, 175}));
    EXPECT_EQ(rgba(t.font[0][0]), (Rgba{1, 1, 1, 254}));
    EXPECT_EQ(rgba(t.font[1][0]), (Rgba{2, 2, 2, 253}));
    EXPECT_EQ(rgba(t.font[0][1]), (Rgba{3, 3, 3, 252}));
    EXPECT_EQ(rgba(t.font[1][1]), (Rgba{4, 4, 4, 251}));
}

TEST_F(Themes, AMissingBraceEndsTheParseAndKeepsEarlierThemes) {
    // After a name the next token must be "{". The word oops ends the parse, so third is not
    // reached, while second has already been counted and makes the total 2 with one theme kept.
    load("first { }\nsecond oops\nthird { }\n");
    EXPECT_EQ(host.console, "HUDKIT: error parsing \"gfx/vgui/themes.txt\": '{' expected\n"
                            "HUDKIT: 2 themes loaded\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"_default", "first"}));
}

TEST_F(Themes, TheCountIncludesNamesWithoutABody) {
    // The text ends right after the name: it is counted but not stored, and no brace error is
    // printed.
    load("one { }\nlonely");
    EXPECT_EQ(host.console, "HUDKIT: 2 themes loaded\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"_default", "one"}));
}

TEST_F(Themes, ABodyEndingWithTheTextIsKept) {
    // Neither the second colour nor the closing brace is there. The theme is still kept, and the
    // second border colour stays built in.
    load("open { BorderColor \"1 2 3 255\"");
    EXPECT_EQ(host.console, "HUDKIT: 1 themes loaded\n");
    ASSERT_EQ(names(), (std::vector<std::string>{"_default", "open"}));
    EXPECT_EQ(rgba(list.themes()[1].border[0]), (Rgba{1, 2, 3, 0}));
    EXPECT_EQ(rgba(list.themes()[1].border[1]), rgba(hudkit::builtin_theme(0, "").border[1]));
}

TEST_F(Themes, NamesAreCutAndNeedNotBeUnique) {
    // A name keeps at most 63 characters, so the 100 given here are cut without an error and the
    // theme is still added.
    const std::string long_name(100, 'n');
    load(long_name + " { } same { } SAME { }");
    ASSERT_EQ(list.themes().size(), 4u);
    EXPECT_EQ(std::string(list.themes()[1].name), std::string(63, 'n'));
    // Both index 2 and index 3 match when letter case is ignored, so a theme with a repeated name
    // can be reached just by its index.
    EXPECT_TRUE(list.SetCurrentTheme("same"));
    EXPECT_EQ(list.current().index, 2) << "the first match in list order";
}

TEST_F(Themes, BadIndexOrNameIsReportedAndChangesNothing) {
    load("dark { }");
    // Theme 1 is selected so that the last check can tell "unchanged" from a fall back to 0. With
    // two themes, 2 is the first index past the end.
    list.SetCurrentTheme(1);
    host.console.clear();
    EXPECT_FALSE(list.SetCurrentTheme(-1));
    EXPECT_FALSE(list.SetCurrentTheme(2));
    EXPECT_FALSE(list.SetCurrentTheme("light"));
    EXPECT_EQ(host.console, "HUDKIT: SetCurrentTheme - bad theme index (-1)\n"
                            "HUDKIT: SetCurrentTheme - bad theme index (2)\n"
                            "HUDKIT: SetCurrentTheme - bad theme name (light)\n");
    EXPECT_EQ(list.current().index, 1);
}

} // namespace
