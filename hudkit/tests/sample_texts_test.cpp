// The bundled sample game folder holds every text and the theme file the
// library reads, loaded through the library's own code.
#include "interface/host_calls.h"
#include "resources/text_lookup.h"
#include "resources/theme_list.h"

#include "fake_host.h"
#include "client/token_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Runs the library's package, text and theme code against the bundled sample folder through a fake
// host whose table points at real files on disk. The fixture fills the table, hands it to the
// library and rebuilds the shared package set for the courtyard level, so the lookups read GameUI
// first and the level's own package where asked. Tests then read the fake console as a second
// result: a failed lookup leaves a report there even when the returned text looks plausible. One
// test also parses the level's entity text to compare the keys it names with those the package
// holds.
const char *sample_dir() { return NW_SOURCE_DIR "/sample"; }
const char *courtyard() { return "maps/courtyard.bsp"; }

// Gives back a heap block the caller releases through the table's free_file slot, or null when the
// file can't be opened. The middle argument is ignored, and length_out may be null.
void *load_sample_file(const char *path, int32_t, int32_t *length_out) {
    std::ifstream in(std::string(sample_dir()) + "/" + path, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // One zeroed byte beyond the contents ends the text, so a parser can treat the block as a C
    // string; the reported length leaves that byte out. calloc pairs with the std::free put into
    // free_file.
    auto *block = static_cast<char *>(std::calloc(bytes.size() + 1, 1));
    std::memcpy(block, bytes.data(), bytes.size());
    if (length_out)
        *length_out = static_cast<int32_t>(bytes.size());
    return block;
}

class SampleTexts : public ::testing::Test {
protected:
    void SetUp() override {
        table = host.make_table();
        table.get_game_dir = sample_dir;
        table.get_level_name = courtyard;
        table.load_file = load_sample_file;
        table.free_file = std::free;
        table.parse_token = devhost::parse_token;
        // The slots must be filled before this call, and the rebuild must follow it, because
        // loading asks the host for the game folder and the level name.
        hudkit::set_host_table(table);
        hudkit::rebuild_packages();
    }
    // The package set is shared by the whole process, so an empty one is assigned to keep this
    // test's packages out of the next.
    void TearDown() override { hudkit::packages() = hudkit::PackageSet{}; }

    FakeHost host;
    hudkit_host_table table{};
};

TEST_F(SampleTexts, GameUIHoldsEveryKeyTheLibraryLooksUp) {
    EXPECT_EQ(host.console.find("Failed"), std::string::npos) << host.console;
    const char *keys[] = {
        // HUD panels and the secrets notice
        "UI_Health", "UI_Armor", "UI_Vehicle", "UI_Ammo", "UI_Energy", "UI_Flashlight", "UI_FoundSecret",
        "UI_TotalSecrets",
        // game state notices and the load confirmation box
        "GameLoading", "GameSaving", "GamePaused", "GameLoadingConfirm", "GameLoadingConfirmTitle",
        // message line
        "UI_TankStart", "UI_TankStop", "UI_TrainStart", "UI_TrainStop", "UI_VerminRemove", "UI_VehicleStart",
        "UI_VehicleStop",
        // buttons and hints
        "VGUI_Yes", "VGUI_No", "VGUI_OK", "VGUI_Cancel", "VGUI_HintConfirm", "VGUI_HintClose",
        // window titles
        "VGUI_DashBoard", "VGUI_Keypad", "Renderer Options",
        // the sample level script's message boxes
        "COURTYARD_TITLE", "COURTYARD_DONE", "COURTYARD_ALARM",
    };
    // Dropping the load messages lets the later comparison with an empty console prove that no
    // lookup reported an error.
    host.console.clear();
    for (const char *key : keys) {
        const char *text = hudkit::lookup(key);
        // A failed lookup returns the key itself, so a text equal to its key counts as missing.
        EXPECT_STRNE(text, key);
        EXPECT_GT(static_cast<unsigned char>(text[0]), 0x7F) << key << ": Russian text, Windows-1251";
    }
    EXPECT_EQ(host.console, "");

    std::string secrets = hudkit::lookup("UI_TotalSecrets");
    // Exactly two percent signs, both part of "%d", mean the text takes two integers and has no
    // other conversion. The second search starts two characters on, past the first "%d".
    EXPECT_EQ(std::count(secrets.begin(), secrets.end(), '%'), 2);
    size_t first = secrets.find("%d");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(secrets.find("%d", first + 2), std::string::npos);
}

TEST_F(SampleTexts, TheCourtyardPackageServesItsMenus) {
    EXPECT_EQ(hudkit::packages().level_package(), "courtyard");
    host.console.clear();
    for (const char *key : {"COURTYARD_NOTE_TITLE", "COURTYARD_NOTE", "COURTYARD_GATE_CODE", "COURTYARD_PANEL_TITLE"})
        EXPECT_STRNE(hudkit::lookup_level(key), key);
    EXPECT_EQ(std::strlen(hudkit::lookup_level("COURTYARD_PANEL_LAYOUT")), 432u) << "24 x 18 cells";
    EXPECT_EQ(host.console, "");
}

// The level package holds exactly the keys the level's menu commands look
// up there (lookup_level); any other entry would never be read, since
// window titles and the other texts come from GameUI alone.
TEST_F(SampleTexts, TheCourtyardPackageHoldsOnlyKeysItsMenusName) {
    // The words of each menu command that lookup_level reads.
    const std::map<std::string, std::vector<int>> level_words = {
        {"menu_gametext", {1, 2}}, {"menu_keypad", {2}}, {"menu_dashboard", {1, 2}}};
    std::set<std::string> named;
    std::ifstream ent(std::string(sample_dir()) + "/maps/courtyard.ent");
    for (std::string line; std::getline(ent, line);) {
        if (!line.starts_with("command \""))
            continue;
        // The prefix up to and including the opening quote is 9 characters, so the text runs from
        // there to the last quote. For a command of the form menu_keypad A B, word 0 is
        // menu_keypad and word 2, B, is the key taken.
        std::istringstream words(line.substr(9, line.rfind('"') - 9));
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (auto it = level_words.find(w.at(0)); it != level_words.end())
            for (int i : it->second)
                named.insert(w.at(static_cast<size_t>(i)));
    }
    // Five distinct keys must turn up, so a parse that finds nothing can't pass by matching an
    // empty package.
    ASSERT_EQ(named.size(), 5u);
    std::set<std::string> held;
    for (const hudkit::PackageEntry &entry : hudkit::packages().find("courtyard")->entries())
        held.insert(entry.name);
    EXPECT_EQ(held, named);
}

TEST_F(SampleTexts, TheThemeFileLoadsWhole) {
    host.console.clear();
    hudkit::ThemeList list;
    list.LoadThemes();
    // The message counts the three themes read from the file, while the list holds four: one entry
    // is there besides those loaded.
    EXPECT_EQ(host.console, "HUDKIT: 3 themes loaded\n");
    EXPECT_EQ(list.themes().size(), 4u);
    EXPECT_TRUE(list.SetCurrentTheme("ice"));
}

} // namespace
