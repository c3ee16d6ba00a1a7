// Buttons, check boxes, windows and field sets: clicks and their commands,
// the pressed look, the check box's start state and box, the window's title.
#include "panels/button.h"
#include "panels/check_box.h"
#include "panels/field_set.h"
#include "panels/window.h"

#include "ui_fixture.h"

#include "vgui/app.h"

namespace {

using namespace hudkit;
using vgui::MouseCode;

// Red alone tells the two looks apart here: under the default theme it is 0 for the normal
// background and 128 for the alternate one.
int bg_red(const vgui::Panel &panel) {
    int r, g, b, a;
    panel.getBgColor(r, g, b, a);
    return r;
}

class Controls : public UiTest {};

// Either button switches the look on press and back on release, but only the left one's release
// sends the command.
TEST_F(Controls, RightButtonShowsThePressedLookButDoesNotClick) {
    CHudkit_Button button("Go", CHudkit_Button::mode_client_command, 0, 0, 80, 20);
    button.setCommand("echo hi\n");
    button.internalMousePressed(MouseCode::right);
    EXPECT_EQ(bg_red(button), 128); // the alternate background of the default theme
    button.internalMouseReleased(MouseCode::right);
    EXPECT_EQ(bg_red(button), 0);
    EXPECT_EQ(host.client_commands, "");
    button.internalMousePressed(MouseCode::left);
    button.internalMouseReleased(MouseCode::left);
    EXPECT_EQ(host.client_commands, "echo hi\n");
}

// Mode 1 only closes, 2 sends to the client, 3 to the server, 4 and 5 send the same way and also
// close, and 9 stands for a mode without a meaning, which does nothing.
TEST_F(Controls, ModesSendTheCommandAndCloseTheParent) {
    struct Case {
        int mode;
        const char *client, *server;
        bool closes;
    } cases[] = {
        {1, "", "", true},           {2, "quickload2", "", false}, {3, "", "quickload2", false},
        {4, "quickload2", "", true}, {5, "", "quickload2", true},  {9, "", "", false},
    };
    for (const Case &c : cases) {
        host.client_commands.clear();
        host.server_commands.clear();
        // A fresh parent for each mode, so a fade started by one case cannot pass for the next. It
        // is declared before the button and so outlives it.
        CHudkit_Panel window(0, 0, 200, 100);
        CHudkit_Button button("OK", c.mode, 10, 10, 50, 20);
        button.setParent(&window);
        button.setCommand("quickload2");
        button.doClick();
        EXPECT_EQ(host.client_commands, c.client) << "mode " << c.mode;
        EXPECT_EQ(host.server_commands, c.server) << "mode " << c.mode;
        // Closing one of the library's panels starts a fade-out instead of hiding it, so the fade
        // state is what shows that the mode closed it.
        EXPECT_EQ(window.getFade() == CHudkit_Panel::Fade::out, c.closes) << "mode " << c.mode;
    }
    // A parent that is not one of the library's panels is hidden at once.
    vgui::Panel plain(0, 0, 100, 100);
    CHudkit_Button close("X", CHudkit_Button::mode_close, 0, 0, 10, 10);
    close.setParent(&plain);
    close.doClick();
    EXPECT_FALSE(plain.isVisible());
}

// The value is cut to an integer and must then be above zero: 2.7 becomes 2 and checks the box,
// 0.5 becomes 0 and does not, and -3 does not although it is not zero. The stored command is the
// one the next click sends, so it asks for the opposite state.
TEST_F(Controls, CheckBoxStartsFromTheIntegerPartOfItsVariable) {
    const std::pair<float, bool> cases[] = {{1.0f, true}, {2.7f, true}, {0.5f, false}, {0.0f, false}, {-3.0f, false}};
    for (auto [value, checked] : cases) {
        // Set before the box is made, since the test is about the state it starts with.
        host.cvars["r_mirrors"] = value;
        CHudkit_CheckBox box("Mirrors", "r_mirrors", 0, 0, 200, 20);
        EXPECT_EQ(box.isChecked(), checked) << value;
        EXPECT_STREQ(box.getCommand(), checked ? "r_mirrors 0\n" : "r_mirrors 1\n") << value;
    }
}

TEST_F(Controls, CheckBoxClicksOnlyInItsBox) {
    CHudkit_CheckBox box("Mirrors", "r_mirrors", 100, 50, 200, 20);
    box.setParent(view);
    vgui::App *app = vgui::App::getInstance();
    // The box's square covers x 100 to 120 and y 50 to 70, so x 180 lies inside the panel but 60
    // pixels past the square. Neither the pressed look nor a click may result.
    app->setCursorPos(180, 60); // on the caption, right of the 20-pixel box
    box.internalMousePressed(MouseCode::left);
    EXPECT_EQ(bg_red(box), 0);
    box.internalMouseReleased(MouseCode::left);
    EXPECT_EQ(host.client_commands, "");
    EXPECT_FALSE(box.isChecked());

    app->setCursorPos(120, 70); // the box's far corner, edges included
    // The release alone makes the click, with no press before it: the first checks the box and
    // sends 1, the second unchecks it and sends 0. The recorded commands are not cleared in this
    // test, so each expected string holds the earlier ones too.
    box.internalMouseReleased(MouseCode::left);
    box.internalMouseReleased(MouseCode::left);
    EXPECT_EQ(host.client_commands, "r_mirrors 1\nr_mirrors 0\n");
    EXPECT_FALSE(box.isChecked());

    // The box is unchecked at this point, so the next click turns it on and sends the new value 3
    // in place of 1.
    box.setOnValue(3);
    box.internalMouseReleased(MouseCode::left);
    EXPECT_EQ(host.client_commands, "r_mirrors 1\nr_mirrors 0\nr_mirrors 3\n");
}

TEST_F(Controls, WindowTitleBarAndCloseButton) {
    CHudkit_Window window(view, "SomeTitle", 100, 100, 300, 200);
    EXPECT_EQ(window.getParent(), view);
    EXPECT_STREQ(window.titleBar().getText(), "SomeTitle"); // the key itself while no package has it
    EXPECT_TRUE(window.titleBar().isVisible());
    int x, y;
    window.closeButton().getPos(x, y);
    // This is 282; with the width of 16 the button ends at 298, two pixels short of the window's
    // right edge.
    EXPECT_EQ(x, 300 - 20 + 2);
    EXPECT_EQ(window.closeButton().getWide(), 16);

    window.closeButton().doClick(); // mode 1 closes the window
    EXPECT_EQ(window.getFade(), CHudkit_Panel::Fade::out);

    // An empty title hides the bar and its button but not the window. The fade begun by the click
    // above has not ended either, as no frame has run since, so the window is still visible and
    // not due for removal.
    window.setTitle("");
    EXPECT_FALSE(window.titleBar().isVisible());
    EXPECT_FALSE(window.closeButton().isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.shouldRemove());
}

TEST_F(Controls, FieldSetLeavesAGapForItsCaption) {
    CHudkit_FieldSet field("Options", 0, 0, 200, 100);
    vgui::RecordingSurface surface;
    field.paintTree(surface);
    std::vector<vgui::RecordingSurface::Call> fills, texts;
    // Whatever is not a fill lands in texts, so the count of two below also shows that no other
    // kind of call was made.
    for (const auto &call : surface.callsOf(&field))
        (call.kind == vgui::RecordingSurface::Call::Kind::fill ? fills : texts).push_back(call);
    ASSERT_EQ(texts.size(), 2u); // shadow and caption
    const int text_wide = texts[1].rect.x1 - texts[1].rect.x0;
    const int text_tall = texts[1].rect.y1 - texts[1].rect.y0;
    // The top edge runs through the middle of the caption's height, rounded down: a caption 13
    // pixels tall puts it at row 6.
    const int yt = text_tall / 2;
    EXPECT_EQ(texts[1].rect.x0, 10 + 3 + 5); // p10 + corner + p5 on a 640 screen
    ASSERT_GE(fills.size(), 2u);
    // The first piece ends at 13 and the caption starts at 18; the second starts at text_wide +
    // 23, where the caption ends at text_wide + 18. That leaves five free pixels on each side, and
    // the line stops at 197, three short of the panel's width for the corner.
    EXPECT_EQ(fills[0].rect, (vgui::Rect{3, yt, 13, yt + 1}));
    EXPECT_EQ(fills[1].rect, (vgui::Rect{text_wide + 10 + 3 + 10, yt, 197, yt + 1}));
    EXPECT_EQ(fills.size(), 5u + 8u); // the edges (top in two pieces), two corner pixels per side
}

} // namespace
