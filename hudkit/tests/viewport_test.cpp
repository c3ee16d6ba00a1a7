// The viewport: construction, the console commands, set_state with its game
// states and notices, the think pass with windows, cursor and pause.
#include "display/design_grid.h"
#include "interface/key_hook.h"
#include "os/key_hook.h"
#include "panels/window.h"

#include "hud/panel_ammo_ui.h"

#include "game_files.h"
#include "ui_fixture.h"

#include "vgui/app.h"

#include <string>

namespace {

using namespace hudkit;

class Viewport : public UiTest {};

TEST_F(Viewport, DesignGridScalesToTheScreen) {
    // At 640 x 480 one design unit is one pixel. At 1024 x 768 both factors are 1.6, so 140 gives
    // 224 and 20 gives 32; at 800 x 600 both are 1.25.
    EXPECT_EQ(scale_x(140), 140);
    EXPECT_EQ(scale_y(20), 20);
    host.width = 1024;
    host.height = 768;
    ops.init(); // the screen is read again; the viewport only resets
    EXPECT_EQ(scale_x(140), 224);
    EXPECT_EQ(scale_y(20), 32);
    EXPECT_EQ(scale_x(3), 5);  // 4.8 + 0.5
    EXPECT_EQ(scale_y(430), 688);
    host.width = 800;
    host.height = 600;
    ops.init();
    EXPECT_EQ(scale_x(10), 13); // 12.5 + 0.5
    EXPECT_EQ(scale_y(38), 48); // 47.5 + 0.5
}

TEST_F(Viewport, ConstructionLaysOutTheChildrenAndRegistersTheCommands) {
    EXPECT_EQ(view->getParent(), &host.root);
    // The child order is the creation order, and other code depends on it: closeTopWindow searches
    // from the last child, so windows made later are found before these panels.
    EXPECT_EQ(view->getChild(0), &view->game_state_panel());
    EXPECT_EQ(view->getChild(1), &view->message_line());
    EXPECT_EQ(view->getChild(2), &view->hud_container());
    EXPECT_FALSE(view->game_state_panel().isVisible());
    EXPECT_FALSE(view->message_line().isVisible());
    EXPECT_EQ(view->message_line().getOpacity(), 0.0f);
    int r, g, b, a;
    view->hud_container().getBgColor(r, g, b, a);
    // In the alpha used here 255 is fully transparent, so the container shows nothing of its own.
    EXPECT_EQ(a, 255);
    int x, y;
    view->game_state_panel().getPos(x, y);
    EXPECT_EQ((std::vector<int>{x, y, view->game_state_panel().getWide(), view->game_state_panel().getTall()}),
              (std::vector<int>{140, 220, 360, 40}));
    // Health, armor, vehicle, ammunition, energy and secret panels, each a child of the container
    // and not of the viewport.
    EXPECT_EQ(view->hud_container().getChildCount(), 6);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"set_theme", "msgbox", "hud_enable", "menu_renderer",
                                                       "menu_gametext", "menu_keypad", "menu_dashboard",
                                                       "keypad_input"}));
    EXPECT_FALSE(view->get_cursor_mode()); // the reset in construction turned it off
    // The constructor sets the mode to on before it calls reset, so switching it off is a real
    // change and resets the mouse exactly once.
    EXPECT_EQ(host.mouse_resets, 1);
}

TEST_F(Viewport, PaintsTheHostsViewBehindEverything) {
    vgui::RecordingSurface surface;
    host.root.paintTree(surface);
    // The background goes through a host call with absolute corners, not through the surface. That
    // is why the viewport itself must record no draw calls.
    EXPECT_EQ(host.background_paints, 1);
    EXPECT_EQ((std::vector<int>(host.last_extents, host.last_extents + 4)), (std::vector<int>{0, 0, 640, 480}));
    EXPECT_TRUE(surface.callsOf(view).empty());
}

TEST_F(Viewport, HudEnableReportsEnablesAndOutranksState9) {
    // Without a value, or with -1, the command reports the setting and leaves it alone.
    host.run({"hud_enable"});
    host.run({"hud_enable", "-1"});
    EXPECT_EQ(host.console, "hud_enable is \"1\"\nhud_enable is \"1\"\n");
    host.run({"hud_enable", "0"});
    EXPECT_FALSE(view->hud_container().isVisible());
    // An off from the command is remembered apart from the enabled flag, so state 9 cannot show
    // the HUD until the command turns it on again. After "5" has done so, state 9 works in both
    // directions.
    ops.set_state(9, 1); // ignored while the command has the HUD off
    EXPECT_FALSE(view->hud_container().isVisible());
    host.console.clear();
    host.run({"hud_enable"});
    EXPECT_EQ(host.console, "hud_enable is \"0\"\n");
    host.run({"hud_enable", "5"});
    EXPECT_TRUE(view->hud_container().isVisible());
    ops.set_state(9, 0); // the host may hide it again
    EXPECT_FALSE(view->hud_container().isVisible());
    EXPECT_FALSE(view->hud_enabled());
}

TEST_F(Viewport, MessageLineByState11) {
    // A reset leaves the message id at 0, so this asks for what is already current.
    ops.set_state(11, 0); // the current id: nothing
    EXPECT_EQ(host.console, "");
    ops.set_state(11, 3);
    // No string package is served in this test, so the lookup yields the name itself and prints a
    // report, which is cleared before the next console check.
    EXPECT_STREQ(view->message_line().getText(), "UI_TrainStart");
    host.console.clear(); // the lookup's report of the missing package
    EXPECT_TRUE(view->message_line().isVisible());
    EXPECT_EQ(view->message_line().getFade(), CHudkit_Panel::Fade::in);
    ops.set_state(11, 9);
    // The unknown id is recorded when first sent, so the repeat counts as no change and the error
    // is printed once.
    ops.set_state(11, 9);
    EXPECT_EQ(host.console, "HUDKIT: SetMessage - unknown message (9)\n");
    EXPECT_EQ(view->message_id(), 9);
    ops.set_state(11, 0);
    EXPECT_EQ(view->message_line().getFade(), CHudkit_Panel::Fade::out);
}

TEST_F(Viewport, ConsoleReportsOfStatesAndGameStates) {
    const struct {
        int state, value;
        const char *printed;
    } cases[] = {
        {0, 7, "CHudkit_Viewport::SetState - VSTATE_ANY\n"},
        {16, 5, "CHudkit_Viewport::SetState - unknown state 16 (value = 5)\n"},
        {-1, -2, "CHudkit_Viewport::SetState - unknown state -1 (value = -2)\n"},
        {1, 7, "HUDKIT: SetGameState - unknown gamestate (7)\n"},
        {1, 7, ""}, // recorded: the same value again does nothing
        {10, 4, ""},
    };
    // The rows run in order on one viewport, and the second {1, 7} row depends on the first.
    // Clearing the console in each round lets a row see just its own output.
    for (const auto &c : cases) {
        host.console.clear();
        ops.set_state(c.state, c.value);
        EXPECT_EQ(host.console, c.printed) << c.state << " " << c.value;
    }
    EXPECT_EQ(view->game_state(), 7);
    EXPECT_EQ(view->state10_value(), 4);
}

TEST_F(Viewport, GameStateNotices) {
    ops.set_state(1, 1);
    EXPECT_STREQ(view->game_state_panel().getText(), "GameLoading");
    EXPECT_TRUE(view->game_state_panel().isVisible());
    EXPECT_EQ(view->game_state_panel().getOpacity(), 1.0f);
    // Value 4 is a request to return to state 0, so 4 itself does not become the recorded state.
    ops.set_state(1, 4); // 4 is 0
    EXPECT_FALSE(view->game_state_panel().isVisible());
    EXPECT_EQ(view->game_state(), 0);
    ops.set_state(1, 4); // and always runs
    EXPECT_EQ(view->game_state(), 0);
}

TEST_F(Viewport, SavingNoticeCapturesInputUntilItHasFaded) {
    // Moves the clock to 10, which puts the end of the notice at 12.
    frame(10.0f);
    ops.set_state(1, 2);
    EXPECT_TRUE(ops.is_save_notice_active());
    // A 0 from key_event means the library kept the key; the 1 at the end of the test means the
    // game gets it again.
    EXPECT_EQ(ops.key_event(1, 'a', nullptr), 0);
    EXPECT_STREQ(view->game_state_panel().getText(), "GameSaving");
    frame(1.0f);
    // The clock is now exactly 12. The comparison in think is strict, so the fade has to wait for
    // 12.1.
    frame(1.0f); // t + 2: not yet
    EXPECT_EQ(view->game_state_panel().getFade(), CHudkit_Panel::Fade::none);
    frame(0.1f); // the first think after t + 2
    EXPECT_EQ(view->game_state_panel().getFade(), CHudkit_Panel::Fade::out);
    EXPECT_TRUE(ops.is_save_notice_active());
    // The fade was started after the children had done their thinking for that frame, so its first
    // step falls in this one and the notice is hidden after three more frames.
    frame(0.1f);
    frame(0.1f);
    EXPECT_TRUE(view->game_state_panel().isVisible());
    frame(0.1f); // the third frame of fading hides it, and the same think ends the state
    EXPECT_FALSE(view->game_state_panel().isVisible());
    EXPECT_FALSE(ops.is_save_notice_active());
    EXPECT_EQ(view->game_state(), 0);
    EXPECT_EQ(ops.key_event(1, 'a', nullptr), 1);
}

TEST_F(Viewport, PauseNoticeWaitsForTheWindowToClose) {
    CHudkit_Window window(view, "Menu", 100, 100, 200, 100);
    frame(0.1f, true);
    EXPECT_TRUE(view->get_cursor_mode());
    EXPECT_NE(view->game_state(), 3);
    EXPECT_FALSE(view->game_state_panel().isVisible());

    window.setVisible(false);
    frame(0.1f, true);
    EXPECT_FALSE(view->get_cursor_mode());
    EXPECT_EQ(view->game_state(), 3);
    EXPECT_STREQ(view->game_state_panel().getText(), "GamePaused");
    EXPECT_TRUE(view->game_state_panel().isVisible());

    frame(0.1f, false);
    EXPECT_EQ(view->game_state(), 0);
    EXPECT_FALSE(view->game_state_panel().isVisible());
}

TEST_F(Viewport, State15SendsPauseOnlyOnAChange) {
    ops.set_state(15, 1);
    // The repeat must send nothing, because the same "pause" command is sent for both directions
    // and an extra one would undo the first.
    ops.set_state(15, 1);
    EXPECT_EQ(host.server_commands, "pause\n");
    EXPECT_TRUE(paused);
    ops.set_state(15, 0);
    EXPECT_EQ(host.server_commands, "pause\npause\n");
}

TEST_F(Viewport, WindowsDriveCursorAndEscClosesTheLastOne) {
    CHudkit_Window first(view, "A", 10, 10, 100, 100), second(view, "B", 200, 10, 100, 100);
    frame(0.1f);
    EXPECT_TRUE(ops.get_cursor_mode());
    EXPECT_EQ(vgui::App::getInstance()->getCursorOveride(),
              vgui::App::getInstance()->getScheme()->getCursor(vgui::Scheme::SchemeCursor::arrow));
    EXPECT_EQ(ops.key_event(1, 'a', nullptr), 0);
    EXPECT_TRUE(view->closeTopWindow());
    EXPECT_EQ(second.getFade(), CHudkit_Panel::Fade::out);
    EXPECT_EQ(first.getFade(), CHudkit_Panel::Fade::none);
    for (int i = 0; i < 3; ++i)
        frame(0.1f);
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(view->closeTopWindow());
    for (int i = 0; i < 3; ++i)
        frame(0.1f);
    const int resets = host.mouse_resets;
    frame(0.1f);
    EXPECT_FALSE(ops.get_cursor_mode());
    EXPECT_EQ(host.mouse_resets, resets); // switched off once, in the frame the last window hid
    EXPECT_FALSE(view->closeTopWindow());
}

TEST_F(Viewport, EscThroughTheKeyboardHookClosesTheNewestWindow) {
    CHudkit_Window older(view, "A", 10, 10, 100, 100), newer(view, "B", 200, 10, 100, 100);
    ASSERT_NE(ops.install_key_hook(nullptr), nullptr);
    constexpr os::WPARAM escape = 27;
    EXPECT_EQ(os::feed_keyboard_hooks(escape, os::key_message_flags(false, false)), 1);
    EXPECT_EQ(newer.getFade(), CHudkit_Panel::Fade::out);
    EXPECT_EQ(older.getFade(), CHudkit_Panel::Fade::none);
    EXPECT_EQ(ops.remove_key_hook(), 1);
}

TEST_F(Viewport, ThinkDetachesOneClosedChildPerFrame) {
    // Closed boxes ask to be removed, as message boxes do.
    struct ClosedBox : CHudkit_Window {
        using CHudkit_Window::CHudkit_Window;
        bool shouldRemove() override { return true; }
    } first(view, "A", 10, 10, 50, 50), second(view, "B", 100, 10, 50, 50);
    const int children = view->getChildCount();
    frame(0.1f);
    EXPECT_EQ(view->getChildCount(), children - 1);
    EXPECT_EQ(first.getParent(), nullptr); // detached, not destroyed
    EXPECT_EQ(second.getParent(), view);
    frame(0.1f);
    EXPECT_EQ(second.getParent(), nullptr);
}

TEST_F(Viewport, ResetKeepsPanelsButClearsTheState) {
    // Each call moves one piece of state away from its reset value, so the checks after init
    // cannot pass by accident.
    ops.set_state(11, 2);
    ops.set_state(1, 2);
    host.run({"hud_enable", "0"});
    ops.init();
    EXPECT_EQ(view->game_state(), 0);
    EXPECT_EQ(view->message_id(), 0);
    EXPECT_TRUE(view->hud_enabled());
    EXPECT_FALSE(ops.is_save_notice_active());
    // A value of -1 means that no notice has an end time; think starts the fade just for times
    // above 0.
    EXPECT_EQ(view->notice_end(), -1.0f);
    EXPECT_TRUE(view->game_state_panel().isVisible()); // panels keep their visibility
    // A second init reuses the viewport, so pointers to it stay valid.
    EXPECT_EQ(hudkit::viewport(), view);
}

class ViewportThemes : public UiTest {
protected:
    // SetUp calls this before init, and it has to be that early: the viewport reads the theme file
    // in its constructor and not again on reset.
    void add_host_slots(hudkit_host_table &t) override {
        files.write("gfx/vgui/themes.txt", "dark { PrimaryFontColor \"0 255 0 255\" \"0 0 255 255\" }\n"
                                           "second { }\n");
        files.add_slots(t);
    }
    GameFiles files;
};

TEST_F(ViewportThemes, SetThemeByIndexOrNameAndEveryPanelRecolours) {
    // The rows build on each other. "DARK" leaves theme 1 selected, and the four rows after it
    // expect that index because a bare command or a failed switch changes nothing.
    const struct {
        std::vector<std::string> words;
        int index;
        const char *printed;
    } cases[] = {
        {{"set_theme", "2"}, 2, ""},
        {{"set_theme", "1dark"}, 1, ""}, // the integer value of the word
        {{"set_theme", "0"}, 0, ""},
        {{"set_theme", "DARK"}, 1, ""},  // names ignore letter case
        {{"set_theme"}, 1, ""},
        {{"set_theme", "3"}, 1, "HUDKIT: SetCurrentTheme - bad theme index (3)\n"},
        {{"set_theme", "99999999999"}, 1, "HUDKIT: SetCurrentTheme - bad theme index (2147483647)\n"},
        {{"set_theme", "light"}, 1, "HUDKIT: SetCurrentTheme - bad theme name (light)\n"},
    };
    for (const auto &c : cases) {
        host.console.clear();
        ASSERT_TRUE(host.run(c.words));
        EXPECT_EQ(view->themes().current().index, c.index) << c.words.back();
        EXPECT_EQ(host.console, c.printed) << c.words.back();
    }
    // The new primary text colour reached the ammunition's extra numbers and
    // the notice at once; the HUD container stayed transparent.
    int r, g, b, a;
    // Opacity 255 in the file is stored as 0, and half-way from there to the invisible 255 is 127
    // in whole numbers.
    view->ammo_panel().firstExtraLabel().getFgColor(r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 255, 0, 127})); // half-way, as HUD numbers are
    view->game_state_panel().getFgColor(r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 255, 0}));
    view->hud_container().getBgColor(r, g, b, a);
    EXPECT_EQ(a, 255);
}

// Panels made while the viewport lives colour themselves from its current
// theme; once it is destroyed they fall back to the built-in theme and never
// read the list that went with it.
TEST_F(ViewportThemes, PanelsTakeTheViewportsThemeWhileItLives) {
    ASSERT_TRUE(host.run({"set_theme", "dark"}));
    int r, g, b, a;
    hudkit::CHudkit_Panel(0, 0, 10, 10).getFgColor(r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 255, 0, 0})); // the file's opacity 255 as transparency 0
    delete hudkit::viewport();
    view = nullptr;
    hudkit::CHudkit_Panel(0, 0, 10, 10).getFgColor(r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{255, 160, 0, 100}));
}

} // namespace
