// road_of_one_event_tests.cpp - a script's message box from end to end,
// through the real plug-ins on the bundled sample:
//
//   the host calls the script function (VM_CallFunction) -> MessageBox
//   queues a "msgbox" line through server_command -> the console runs the
//   UI library's "msgbox" command -> the box fades in with its looked-up,
//   wrapped text -> the cursor shows and the key filter swallows key presses
//   -> a left click on the box's button, fed to the toolkit as mouse events,
//   closes it -> it fades out and the viewport lets it go.
//
// The console and the panel tree are checked at each step, and the frames
// before, during and after are written to road_frames/ in the build folder
// to be looked at, and held against their stored copies (frame_check.h). A second road: the load confirmation of game state 255,
// answered Yes, loads the newest saved game through "quickload2".
//
// The game folder is a copy of the sample, since saving writes into it.
#include "client/client_host.h"
#include "client/key_names.h"
#include "console.h"
#include "frame_check.h"
#include "game_folder.h"
#include "server/server_host.h"
#include "server/server_world.h"

#include "vgui/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace devhost;

constexpr float tick = 0.05f;
// The sample script's Tick queues its message box on its third call.
constexpr int ticks_to_box = 3;

// A fresh copy of the sample game folder for this test.
fs::path copy_of_sample() {
    const fs::path root = fs::temp_directory_path() /
                          ("devhost_road_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::copy(fs::path(NW_SOURCE_DIR) / "sample", root, fs::copy_options::recursive);
    return root;
}

class RoadOfOneEvent : public ::testing::Test {
protected:
    void SetUp() override {
        console.set_echo(false);
        fs::create_directories(frames);
        ASSERT_TRUE(server.load_plugin(fs::path(NW_PLUGIN_DIR) / "mapscript.so")) << console.log();
        ASSERT_TRUE(client.load_plugin(fs::path(NW_PLUGIN_DIR) / "hudkit.so")) << console.log();
        ASSERT_TRUE(world.load("courtyard")) << console.log();
        ASSERT_TRUE(server.start_level("courtyard")) << console.log();
        // The viewport: the root's child with the most children (the image
        // holders beside it have none).
        for (int i = 0; i < client.root().getChildCount(); ++i) {
            vgui::Panel *child = client.root().getChild(i);
            if (!view || child->getChildCount() > view->getChildCount())
                view = child;
        }
        ASSERT_NE(view, nullptr);
    }

    // Client frames only: the server's clock stands, so no timer of the
    // level adds boxes of its own.
    void client_frames(int n) {
        for (int i = 0; i < n; ++i) {
            client.run_frame(tick);
            console.run_queue();
        }
    }

    // Writes the frame and holds it against its stored copy.
    void shot(const char *name) {
        const std::string file = std::string(name) + ".png";
        ASSERT_TRUE(client.write_png(frames / file));
        EXPECT_TRUE(devhost_test::same_frame(frames / file, devhost_test::stored_frames("road") / file));
    }

    bool logged(const std::string &text) const { return console.log().find(text) != std::string::npos; }

    // A key bound to a console line that says it ran.
    void press_bound_key() {
        client.key_event(*find_key("w"), true);
        client.key_event(*find_key("w"), false);
        console.run_queue();
    }

    void TearDown() override { fs::remove_all(root); }

    // The box the viewport showed last: its newest child with children.
    vgui::Panel *newest_box() const {
        for (int i = view->getChildCount() - 1; i >= 0; --i)
            if (view->getChild(i)->getChildCount() > 0)
                return view->getChild(i);
        return nullptr;
    }

    static void click(ClientHost &client, vgui::Panel &button) {
        int x0, y0, x1, y1;
        button.getAbsExtents(x0, y0, x1, y1);
        client.mouse_move((x0 + x1) / 2, (y0 + y1) / 2);
        client.mouse_button(vgui::MouseCode::left, true);
        client.mouse_button(vgui::MouseCode::left, false);
    }

    fs::path frames = fs::path(NW_BINARY_DIR) / "devhost" / "tests" / "road_frames";
    fs::path root = copy_of_sample();
    Console console;
    GameFolder game{root};
    ServerHost server{console, game};
    ServerWorld world{server};
    ClientHost client{console, game, ClientOptions{640, 480, "maps/courtyard.bsp"}};
    vgui::Panel *view = nullptr;
};

TEST_F(RoadOfOneEvent, ScriptMessageBoxToClickAndGone) {
    console.execute("bind w \"echo key reached the game\"");
    client_frames(2);
    const int children = view->getChildCount();
    EXPECT_FALSE(client.ops().get_cursor_mode());
    shot("road_1_before");

    // 1. The script's MessageBox queues the command line; nothing shows yet.
    for (int i = 0; i < ticks_to_box; ++i)
        console.execute("call Tick");
    EXPECT_TRUE(logged("courtyard: crate back: true")) << console.log();
    EXPECT_EQ(view->getChildCount(), children);

    // 2. The console runs it: the UI library's command makes the box (and the
    // tooltips of its two buttons), never "Unknown command".
    console.clear_log();
    console.run_queue();
    EXPECT_FALSE(logged("Unknown command")) << console.log();
    EXPECT_FALSE(logged("ERROR")) << console.log();
    ASSERT_EQ(view->getChildCount(), children + 3) << console.log();
    vgui::Panel *box = newest_box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // Title bar, close button, text, OK button; centred on the screen.
    ASSERT_EQ(box->getChildCount(), 4);
    int x0, y0, x1, y1;
    box->getAbsExtents(x0, y0, x1, y1);
    EXPECT_EQ(x0, (640 - 280) / 2);
    EXPECT_EQ(x1 - x0, 280);
    EXPECT_EQ(y0, (480 - (y1 - y0)) / 2);

    // 3. It fades in; the cursor shows; key presses stay with the library.
    client_frames(2);
    shot("road_2_fading_in");
    client_frames(6);
    EXPECT_TRUE(client.ops().get_cursor_mode());
    press_bound_key();
    EXPECT_FALSE(logged("key reached the game")) << console.log();
    shot("road_3_shown");

    // 4. A left click on the OK button, through the toolkit's dispatch.
    vgui::Panel *ok = box->getChild(3);
    ok->getAbsExtents(x0, y0, x1, y1);
    client.mouse_move((x0 + x1) / 2, (y0 + y1) / 2);
    client_frames(1);
    client.mouse_button(vgui::MouseCode::left, true);
    client.mouse_button(vgui::MouseCode::left, false);
    client_frames(2);
    EXPECT_TRUE(box->isVisible()); // fading out
    shot("road_4_fading_out");

    // 5. Faded out, detached and gone: the tree is as it was, the cursor is
    // off and keys reach the game again.
    client_frames(6);
    EXPECT_EQ(view->getChildCount(), children);
    EXPECT_FALSE(client.ops().get_cursor_mode());
    press_bound_key();
    EXPECT_TRUE(logged("key reached the game")) << console.log();
    shot("road_5_after");
}

TEST_F(RoadOfOneEvent, LoadConfirmationYesLoadsTheNewestSave) {
    for (int i = 0; i < 5; ++i)
        server.run_frame(tick); // time 1.25
    console.execute("save quick");
    ASSERT_TRUE(logged("save: saved quick")) << console.log();
    for (int i = 0; i < 10; ++i)
        server.run_frame(tick);
    client_frames(2);
    const int children = view->getChildCount();

    console.execute("set_state 1 255");
    vgui::Panel *box = newest_box();
    ASSERT_EQ(view->getChildCount(), children + 4); // the box and three tooltips
    // Title bar, close button, text, No, Yes.
    ASSERT_EQ(box->getChildCount(), 5);
    client_frames(8);
    EXPECT_TRUE(client.ops().get_cursor_mode());
    // The question picture gets its texture when the toolkit first paints it
    // (after the box, in the same pass): from the second frame on it shows.
    client.render_frame();
    shot("load_confirm_shown");

    console.clear_log();
    click(client, *box->getChild(4));
    console.run_queue();
    EXPECT_TRUE(logged("load: loaded quick (map courtyard, time 1.25)")) << console.log();
    EXPECT_FLOAT_EQ(server.globals().time, 1.25f);
    client_frames(8);
    EXPECT_EQ(view->getChildCount(), children);
    EXPECT_FALSE(client.ops().get_cursor_mode());
}

} // namespace
