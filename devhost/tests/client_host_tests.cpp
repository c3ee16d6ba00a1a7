// The dev host's client side with the real UI plug-in: loading, the host
// slots, key and mouse input, and frames painted to PNG.
#include "client/client_host.h"
#include "client/key_names.h"

#include "os/key_hook.h"
#include "os/tests/temp_folder.h"
#include "vgui/app.h"
#include "vgui/bitmap.h"
#include "vgui/cursor.h"
#include "vgui/image_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a host with the UI plug-in loaded, a game folder holding one small file, and a
// slot table of its own through which the test calls the host as the plug-in would.
class ClientHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "gfx");
        std::ofstream(folder / "gfx" / "note.txt") << "hello";
        console.set_echo(false);
        game = std::make_unique<devhost::GameFolder>(folder);
        client = std::make_unique<devhost::ClientHost>(console, *game, devhost::ClientOptions{320, 240, "maps/demo.bsp"});
        // A failed load stops the test here and prints the console log, which is where the reason
        // would be found.
        ASSERT_TRUE(client->load_plugin(NW_PLUGIN_DIR "/hudkit.so")) << console.log();
        devhost::fill_client_table(table);
    }
    // Ends the host while the console, the game folder and the temporary folder still exist.
    void TearDown() override { client.reset(); }
    void press(const char *key) {
        // The result of find_key is dereferenced unchecked, so the name must be a known key. A
        // bound command waits in the console's queue, and run_queue makes it happen before press
        // returns.
        client->key_event(*devhost::find_key(key), true);
        client->key_event(*devhost::find_key(key), false);
        console.run_queue();
    }

    os_test::TempFolder temp; // a new folder for every run, removed after it
    // Members are initialised in the order they are declared, so temp has to stand above this one.
    fs::path folder = temp.path();
    devhost::Console console;
    std::unique_ptr<devhost::GameFolder> game;
    std::unique_ptr<devhost::ClientHost> client;
    hudkit_host_table table{};
};

// The console's last lines are drawn in the band the HUD leaves empty:
// between its message line (design y 10 to 40) and its secrets panel (from
// y 200); nothing above or below that band changes when lines are added.
TEST_F(ClientHostTest, ConsoleLinesStayInTheBandTheHudLeavesEmpty) {
    // A copy, because render_frame hands out a reference and is called again before the two
    // pictures are compared.
    const vgui::RgbaImage before = client->render_frame();
    for (int i = 0; i < 6; ++i)
        console.print("a console line long enough to cross the whole of the screen from left to right\n");
    const vgui::RgbaImage &after = client->render_frame();
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    int first = -1, last = -1;
    for (int y = 0; y < after.height; ++y) {
        // Four bytes a pixel: at width 320, row 10 starts at byte 12800.
        const size_t row = static_cast<size_t>(y) * after.width * 4;
        if (std::equal(before.pixels.begin() + row, before.pixels.begin() + row + after.width * 4,
                       after.pixels.begin() + row))
            continue;
        if (first < 0)
            first = y;
        last = y;
    }
    // Without this check a frame with no change would leave last at -1 and pass the upper bound
    // below.
    ASSERT_GE(first, 0) << "the lines are drawn";
    // The design is 480 high and this frame 240, so the changed rows must lie from 20 to 99.
    EXPECT_GE(first, 40 * after.height / 480);
    EXPECT_LT(last, 200 * after.height / 480);
}

TEST_F(ClientHostTest, LoadsTheLibraryWhichPreparesTheRootPanel) {
    EXPECT_NE(console.log().find("*** Initializing HUDKIT..."), std::string::npos);
    int r, g, b, a;
    client->root().getBgColor(r, g, b, a);
    EXPECT_EQ(a, 0); // opaque black, set by the library's init
    EXPECT_NE(client->root().getLayout(), nullptr);
}

TEST_F(ClientHostTest, ScreenInfoIsFilledOnlyForARecordOfTheRightSize) {
    screen_info info{};
    // A size four bytes short stands for a caller built with another record layout. The slot must
    // leave the width at 0 and log the mismatch.
    info.size = sizeof(screen_info) - 4;
    table.get_screen_info(&info);
    EXPECT_EQ(info.width, 0);
    EXPECT_NE(console.log().find("record size"), std::string::npos);
    info.size = sizeof(screen_info);
    table.get_screen_info(&info);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    // The cast keeps the index from being negative where char is signed.
    EXPECT_GT(info.char_widths[static_cast<unsigned char>('W')], 0);
    table.get_screen_info(nullptr); // refused, not a crash
}

TEST_F(ClientHostTest, FilesComeFromTheGameFolderZeroTerminated) {
    // Starts at a value no file length can have, so the check below shows that the slot wrote it.
    int32_t length = -1;
    // The backslash in the path must still find gfx/note.txt.
    auto *text = static_cast<char *>(table.load_file("gfx\\note.txt", HUDKIT_FILE_USAGE, &length));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 5);
    // Comparing as a C string needs the terminating zero, which the length of 5 does not count.
    EXPECT_STREQ(text, "hello");
    table.free_file(text);
    // A path that climbs out of the game folder is refused, and the length address may be null.
    EXPECT_EQ(table.load_file("../escape.txt", HUDKIT_FILE_USAGE, nullptr), nullptr);
    EXPECT_EQ(table.load_file(nullptr, HUDKIT_FILE_USAGE, nullptr), nullptr);
    EXPECT_EQ(std::string(table.get_game_dir()), folder.string());
    EXPECT_STREQ(table.get_level_name(), "maps/demo.bsp");
}

TEST_F(ClientHostTest, CommandsRegisteredByNameReadTheirWordsThroughArgcArgv) {
    // The command is a lambda without captures, so what it reads and writes has to be static.
    static std::string seen;
    static const hudkit_host_table *slots;
    slots = &table;
    table.add_command("probe", [] {
        seen = std::to_string(slots->cmd_argc());
        for (int i = 0; i < slots->cmd_argc(); ++i)
            seen += std::string(" ") + slots->cmd_argv(i);
    });
    table.add_command(nullptr, [] {}); // ignored
    table.client_cmd("probe one \"two words\"\n");
    // client_cmd only queues the text; the command runs here.
    console.run_queue();
    // The count includes the command's own name, and the quoted words arrive as one argument
    // without their quotes: probe, one, two words.
    EXPECT_EQ(seen, "3 probe one two words");
    table.play_sound("hudkit/tone3.wav", 1.0f);
    EXPECT_NE(console.log().find("[sound] hudkit/tone3.wav (volume 1.00)"), std::string::npos);
}

TEST_F(ClientHostTest, BoundKeysRunThroughTheKeyFilterAndTheHookChain) {
    static int runs;
    // A static keeps its value when the test is repeated in one process, so it is set back here.
    runs = 0;
    console.add_command("jumped", [](const std::vector<std::string> &) { ++runs; });
    console.execute("bind j jumped");
    press("j");
    EXPECT_EQ(runs, 1);
    // A hook that swallows 'J' keeps the key from the window entirely.
    os::HHOOK hook = os::SetWindowsHookExA(
        os::WH_KEYBOARD, [](int, os::WPARAM key, os::LPARAM) -> os::LRESULT { return key == 'J'; }, nullptr, 0);
    press("j");
    // Still 1: the hook answered nonzero, so the key went no further and the binding did not run.
    EXPECT_EQ(runs, 1);
    // The hook chain is shared by the process, so a hook left in would swallow the key in later
    // tests.
    os::UnhookWindowsHookEx(hook);
    press("grave"); // toggleconsole: the host's keys are active
    EXPECT_TRUE(client->host_keys_active());
    EXPECT_EQ(client->ops().key_event(1, 'j', nullptr), 1);
}

// A bound line keeps the origin of the "bind" line, and a press by a line of
// the modification makes the bound line the modification's too: neither
// reaches the operator's ms_ settings.
TEST_F(ClientHostTest, ABoundLineKeepsTheOriginOfWhoBoundAndPressed) {
    using devhost::LineOrigin;
    struct Case {
        LineOrigin bound_by;
        LineOrigin pressed_by;
        bool sets;
    } cases[] = {
        {LineOrigin::operator_input, LineOrigin::operator_input, true},
        {LineOrigin::modification, LineOrigin::operator_input, false},
        {LineOrigin::operator_input, LineOrigin::modification, false},
    };
    for (const Case &c : cases) {
        console.cvar_set("ms_script_budget_ms", "5000");
        console.queue("bind k \"ms_script_budget_ms 7\"", c.bound_by);
        console.run_queue();
        console.queue("press k", c.pressed_by);
        console.run_queue();
        console.run_queue(); // the bound line, queued by the press
        EXPECT_EQ(console.cvar_string("ms_script_budget_ms"), c.sets ? "7" : "5000")
            << static_cast<int>(c.bound_by) << " " << static_cast<int>(c.pressed_by);
    }
}

TEST_F(ClientHostTest, RepeatedPressCarriesTheAutoRepeatBit) {
    static std::vector<os::LPARAM> flags;
    flags.clear();
    os::HHOOK hook = os::SetWindowsHookExA(
        os::WH_KEYBOARD,
        [](int code, os::WPARAM key, os::LPARAM lparam) -> os::LRESULT {
            flags.push_back(lparam);
            // Passing the call on keeps the hooks below this one working while the flags are
            // recorded.
            return os::CallNextHookEx(nullptr, code, key, lparam);
        },
        nullptr, 0);
    auto key = *devhost::find_key("a");
    // Down, down, up without a release between: the second press is the repeat, so the key was
    // already down when it arrived.
    client->key_event(key, true);
    client->key_event(key, true);
    client->key_event(key, false);
    // Removed before the assertion, which leaves the test at once on failure and would otherwise
    // leave the hook installed.
    os::UnhookWindowsHookEx(hook);
    // The lines below index the first three entries, so the number is settled first.
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_FALSE(os::key_flag_set(flags[0], os::key_flag_bit_previous_down));
    EXPECT_TRUE(os::key_flag_set(flags[1], os::key_flag_bit_previous_down));
    EXPECT_TRUE(os::key_flag_set(flags[2], os::key_flag_bit_released));
}

TEST_F(ClientHostTest, TheLibraryHooksIntoTheHostsOneKeyboardChain) {
    static int seen;
    seen = 0;
    // Put a hook under the library's: it sees only what the library passes on.
    ASSERT_EQ(client->ops().remove_key_hook(), 1);
    // Counts the call and answers 0, which lets the key through.
    os::HHOOK below = os::SetWindowsHookExA(
        os::WH_KEYBOARD, [](int, os::WPARAM, os::LPARAM) -> os::LRESULT { return ++seen, 0; }, nullptr, 0);
    // The newest hook is called first, so installing the library's again puts it above the
    // counting one.
    ASSERT_NE(client->ops().install_key_hook(nullptr), nullptr);
    os::feed_keyboard_hooks('A', os::key_message_flags(true, false)); // a repeat goes on down the chain
    EXPECT_EQ(seen, 1);
    os::feed_keyboard_hooks('A', os::key_message_flags(false, false));
    // The release is passed down as well as the repeat, so the count goes from 1 to 2.
    EXPECT_EQ(seen, 2);
    os::UnhookWindowsHookEx(below);
}

TEST_F(ClientHostTest, MouseInputReachesThePanelUnderTheCursor) {
    struct Target : vgui::Panel {
        using Panel::Panel;
        void internalMousePressed(vgui::MouseCode code) override { pressed = code; }
        // Starts as a button the test does not press, so the right button can only come from the
        // click.
        vgui::MouseCode pressed = vgui::MouseCode::middle;
    } target(100, 100, 20, 20);
    target.setParent(&client->root());
    // The panel covers 100 to 119 both ways, so 105, 105 falls inside it.
    console.execute("click 105 105 right");
    EXPECT_EQ(target.pressed, vgui::MouseCode::right);
    // The panel is a local object and must leave the root before it is destroyed.
    target.setParent(nullptr);
}

// "click" takes any int; one past the screen lands on its edge pixel, where
// a panel in the corner gets it, and the frame with the pointer there paints.
TEST_F(ClientHostTest, AClickOffTheScreenLandsOnItsEdge) {
    struct Corner : vgui::Panel {
        using Panel::Panel;
        void internalMousePressed(vgui::MouseCode) override { ++pressed; }
        int pressed = 0;
    } corner(310, 0, 10, 240); // the right-hand column of the 320 x 240 screen
    corner.setParent(&client->root());
    vgui::App *app = vgui::App::getInstance();
    vgui::Cursor arrow(vgui::Cursor::Shape::arrow); // shown, as while a menu is open
    vgui::Cursor *shown = app->getCursorOveride();
    app->setCursorOveride(&arrow);
    struct Case {
        const char *line;
        int x, y, corner_presses;
    };
    const Case cases[] = {{"click 2147483647 2147483647", 319, 239, 1},
                          {"click -2147483648 -2147483648", 0, 0, 0},
                          {"click 2147483647 -2147483648", 319, 0, 1},
                          {"click 99999 120 right", 319, 120, 1},
                          {"click 160 120", 160, 120, 0}};
    for (const Case &c : cases) {
        corner.pressed = 0;
        console.execute(c.line);
        int x, y;
        app->getCursorPos(x, y);
        EXPECT_EQ(x, c.x) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
        EXPECT_EQ(corner.pressed, c.corner_presses) << c.line;
        client->run_frame(0.1f); // paints the pointer at the edge
    }
    app->setCursorOveride(shown);
    corner.setParent(nullptr);
}

TEST_F(ClientHostTest, WindowAppearingUnderAStillCursorIsEnteredAtTheNextFrame) {
    struct Window : vgui::Panel {
        using Panel::Panel;
        void internalCursorEntered() override { ++entered; }
        void internalCursorExited() override { ++exited; }
        int entered = 0, exited = 0;
    } window(100, 100, 40, 40);
    // The pointer is placed before the window is shown and does not move again, so entering and
    // leaving must both come from run_frame.
    client->mouse_move(110, 110);
    window.setParent(&client->root()); // shown by a think pass, the pointer still
    client->run_frame(0.1f);
    EXPECT_EQ(window.entered, 1);
    window.setVisible(false); // faded out under the pointer
    client->run_frame(0.1f);
    EXPECT_EQ(window.exited, 1);
    // Like the other local panels, the window is taken out of the root before it goes out of
    // scope.
    window.setParent(nullptr);
}

TEST_F(ClientHostTest, TheViewportHasTheHostPaintItsViewAndFramesGoToPng) {
    ASSERT_EQ(client->root().getChildCount(), 1); // the UI library's viewport
    const vgui::RgbaImage &frame = client->render_frame();
    // Loading the plug-in paints nothing, so this one frame accounts for the whole count.
    EXPECT_EQ(client->game_view_paints(), 1);
    const uint8_t *floor = frame.at(160, 200);
    EXPECT_GT(floor[0] + floor[1] + floor[2], 0); // the stand-in floor, behind the HUD

    fs::path png = folder / "frame.png";
    ASSERT_TRUE(client->write_png(png));
    // The PNG signature, then the IHDR chunk with width and height big-endian.
    std::ifstream in(png, std::ios::binary);
    // Enough for the 8 signature bytes, the chunk's length and type at 8 and 12, and the width and
    // height at 16 and 20.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char *>(head), sizeof head);
    EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(std::memcmp(head + 12, "IHDR", 4), 0);
    // Put together by hand, so the result does not depend on the machine's byte order: 0, 0, 1, 64
    // is 320.
    EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 320);
    EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 240);
}

// Every client frame is painted, screenshot or not: the view is drawn and a
// bitmap shown for the first time gets its texture in that frame.
TEST_F(ClientHostTest, EveryFrameIsPaintedWithoutAScreenshot) {
    struct Picture : vgui::Bitmap {
        Picture() { setPixels(vgui::RgbaImage(4, 4)); }
    } picture;
    // Declared after the picture it points to, so it is destroyed first.
    vgui::ImagePanel holder(&picture);
    holder.setParent(&client->root());
    // The test counts from here, so paints made earlier do not matter.
    const int paints = client->game_view_paints();
    for (int i = 0; i < 3; ++i)
        client->run_frame(0.1f);
    EXPECT_EQ(client->game_view_paints(), paints + 3);
    // A texture id other than 0 shows that the picture was really painted, though no screenshot
    // was asked for.
    EXPECT_NE(picture.getTextureId(), 0);
    holder.setParent(nullptr);
}

TEST_F(ClientHostTest, ScreenshotWritesANamedFrameIntoTheShotFolder) {
    // The old host has to go first: assigning directly would build the new one while the old one
    // still existed.
    client.reset();
    client = std::make_unique<devhost::ClientHost>(console, *game,
                                                   devhost::ClientOptions{320, 240, "maps/demo.bsp", folder / "shots"});
    ASSERT_TRUE(client->load_plugin(NW_PLUGIN_DIR "/hudkit.so"));
    console.execute("screenshot hud_01");
    EXPECT_TRUE(fs::exists(folder / "shots" / "hud_01.png"));
    // A parent path, an absolute path, a name with a dot, and no name at all must each be refused
    // with the usage line.
    for (const char *bad : {"screenshot ../escape", "screenshot /tmp/x", "screenshot a.b", "screenshot"}) {
        // Otherwise the usage line of the previous round would satisfy the check.
        console.clear_log();
        console.execute(bad);
        EXPECT_NE(console.log().find("usage: screenshot"), std::string::npos) << bad;
    }
    EXPECT_FALSE(fs::exists(folder / "escape.png"));
}

TEST_F(ClientHostTest, SetStateAndPauseDriveTheLibrary) {
    console.execute("set_state 0 0");
    EXPECT_NE(console.log().find("CHudkit_Viewport::SetState - VSTATE_ANY\n"), std::string::npos);
    // One argument is too few and must give the usage line, not a state change.
    console.execute("set_state 2");
    EXPECT_NE(console.log().find("usage: set_state"), std::string::npos);

    // The notice area (design 140, 220, 360 x 40) before and after a pause.
    auto notice_pixel = [&] {
        // At 320 x 240 the design is halved, so the notice covers x 70 to 249 and y 110 to 129,
        // and 160, 120 lies inside it.
        const uint8_t *p = client->render_frame().at(160, 120);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // One frame runs first so that the colour to compare with comes from the running game.
    client->run_frame(0.1f);
    const std::vector<int> running = notice_pixel();
    console.execute("pause");
    EXPECT_TRUE(client->paused());
    client->run_frame(0.1f); // the library sees the pause and shows its notice
    EXPECT_NE(notice_pixel(), running);
    console.execute("pause");
    // The notice goes away in the next frame, not with the command itself, so a frame is needed
    // before the pixel is read.
    client->run_frame(0.1f);
    EXPECT_EQ(notice_pixel(), running);

    // State 15 asks the host to pause through its console.
    console.execute("set_state 15 1");
    // The library's request is a console command waiting in the queue, so the host is paused only
    // after the queue has run.
    console.run_queue();
    EXPECT_TRUE(client->paused());
}

TEST_F(ClientHostTest, ALevelChangeRunsInitAgainAndASecondHostShowsTheViewport) {
    // SetUp already logged the same start-up line, so it must be cleared to show that init ran
    // again.
    console.clear_log();
    client->change_level("maps/other.bsp");
    EXPECT_NE(console.log().find("*** Initializing HUDKIT..."), std::string::npos);
    EXPECT_STREQ(table.get_level_name(), "maps/other.bsp");

    // The first host is gone before the second is built, and the library must show its viewport in
    // the new root.
    client.reset();
    client = std::make_unique<devhost::ClientHost>(console, *game, devhost::ClientOptions{320, 240, "maps/demo.bsp"});
    ASSERT_TRUE(client->load_plugin(NW_PLUGIN_DIR "/hudkit.so"));
    ASSERT_EQ(client->root().getChildCount(), 1); // still the one viewport
    client->render_frame();
    // The new host counts its own paints, so one frame gives 1 and shows that the viewport is
    // drawn there.
    EXPECT_EQ(client->game_view_paints(), 1);
}

} // namespace
