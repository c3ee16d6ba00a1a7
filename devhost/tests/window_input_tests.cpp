// What the window hands the client: the screen size a resize picks, the
// engine's key for a window's virtual key, and the console's line typed
// with the keys and characters a window reports.
#include "client/client_host.h"
#include "client/console_overlay.h"
#include "client/key_names.h"
#include "window/screen_sizes.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using devhost::ScreenSize;

TEST(ScreenSizes, AResizePicksTheLargestSupportedSizeThatFits) {
    struct Case {
        ScreenSize room, own, picked;
    } cases[] = {
        {{640, 480}, {640, 480}, {640, 480}},
        {{900, 700}, {640, 480}, {800, 600}},
        {{1919, 1200}, {640, 480}, {1600, 1200}},
        {{4000, 3000}, {640, 480}, {1600, 1200}},
        {{1100, 500}, {640, 480}, {640, 480}},   // wide and low: the height decides
        {{300, 200}, {640, 480}, {640, 480}},    // nothing fits: the smallest
        {{300, 200}, {320, 240}, {320, 240}},    // the client's own size counts
        {{2000, 1100}, {1920, 1080}, {1920, 1080}},
        {{1919, 1080}, {1920, 1080}, {1280, 960}},
    };
    for (const Case &c : cases) {
        const ScreenSize got = devhost::pick_screen_size(c.room, c.own);
        EXPECT_EQ(got, c.picked) << c.room.width << "x" << c.room.height << " gave " << got.width << "x"
                                 << got.height;
    }
}

TEST(WindowKeys, VirtualKeysGiveTheEngineKeysOfTheirNames) {
    struct Case {
        int virtual_key;
        const char *name; // nullptr: no engine key
    } cases[] = {
        {'J', "j"}, {'7', "7"}, {96 + 4, "kp_4"}, {106, "kp_multiply"}, {27, "escape"},
        {13, "enter"}, {192, "grave"}, {8, "backspace"}, {112, nullptr}, {0, nullptr}, {-5, nullptr},
    };
    for (const Case &c : cases) {
        std::optional<devhost::KeyCode> key = devhost::find_virtual_key(c.virtual_key);
        if (!c.name) {
            EXPECT_FALSE(key) << c.virtual_key;
            continue;
        }
        ASSERT_TRUE(key) << c.virtual_key;
        EXPECT_EQ(key->keynum, devhost::find_key(c.name)->keynum) << c.name;
        EXPECT_EQ(key->virtual_key, c.virtual_key) << c.name;
    }
}

TEST(ConsoleOverlay, TypesPrintableTextAndBoundsTheLine) {
    devhost::ConsoleOverlay overlay;
    for (uint32_t c : {uint32_t('`'), uint32_t('e'), uint32_t('~'), uint32_t('\t'), uint32_t(0x416), uint32_t('c')})
        overlay.type(c);
    EXPECT_EQ(overlay.line(), "ec");
    EXPECT_EQ(overlay.edit_key(8), devhost::ConsoleOverlay::EditKey::erased);
    EXPECT_EQ(overlay.line(), "e");
    EXPECT_EQ(overlay.edit_key(13), devhost::ConsoleOverlay::EditKey::entered);
    EXPECT_EQ(overlay.take_line(), "e");
    EXPECT_EQ(overlay.take_line(), "");
    EXPECT_EQ(overlay.edit_key(8), devhost::ConsoleOverlay::EditKey::erased); // on an empty line: nothing to erase
    EXPECT_EQ(overlay.edit_key(27), devhost::ConsoleOverlay::EditKey::close);
    EXPECT_EQ(overlay.edit_key('A'), devhost::ConsoleOverlay::EditKey::none);
    for (size_t i = 0; i < devhost::ConsoleOverlay::max_line + 10; ++i)
        overlay.type('x');
    EXPECT_EQ(overlay.line().size(), devhost::ConsoleOverlay::max_line);
}

// With the console open the keys edit its line; Enter runs it as the
// operator's, and the console key closes the console again.
TEST(ConsoleInTheFrame, TypedLinesRunAndBindingsWait) {
    os_test::TempFolder temp;
    devhost::Console console;
    console.set_echo(false);
    devhost::GameFolder game(temp.path());
    devhost::ClientHost client(console, game, devhost::ClientOptions{320, 240, ""});
    ASSERT_TRUE(client.load_plugin(NW_PLUGIN_DIR "/hudkit.so")) << console.log();
    static int jumps;
    static std::string said;
    jumps = 0;
    said.clear();
    console.add_command("jumped", [](const std::vector<std::string> &) { ++jumps; });
    static devhost::Console *running = &console;
    running = &console;
    console.add_command("say_it", [](const std::vector<std::string> &words) {
        said = words.size() > 1 ? words[1] : "";
        if (running->origin() != devhost::LineOrigin::operator_input)
            said += " (not the operator's)";
    });
    console.execute("bind j jumped");
    auto press = [&](const char *name) {
        client.key_event(*devhost::find_key(name), true);
        client.key_event(*devhost::find_key(name), false);
        console.run_queue();
    };
    const vgui::RgbaImage closed = client.render_frame();
    client.key_event(*devhost::find_key("grave"), true);
    ASSERT_TRUE(client.host_keys_active()) << "open with the key, before any line runs";
    client.key_event(*devhost::find_key("grave"), false);
    console.run_queue();
    ASSERT_TRUE(client.host_keys_active());
    press("j"); // the console has the keys
    EXPECT_EQ(jumps, 0);
    for (char c : std::string("`say_it typed"))
        client.type_character(static_cast<unsigned char>(c));
    EXPECT_NE(client.render_frame().pixels, closed.pixels) << "the open console is drawn";
    press("enter");
    EXPECT_NE(console.log().find("] say_it typed\n"), std::string::npos);
    EXPECT_EQ(said, "typed");
    press("grave");
    EXPECT_FALSE(client.host_keys_active());
    client.type_character('x'); // closed: typing goes nowhere
    press("j");
    EXPECT_EQ(jumps, 1);
    press("grave");
    press("escape"); // Esc closes the console too
    EXPECT_FALSE(client.host_keys_active());
}

} // namespace
