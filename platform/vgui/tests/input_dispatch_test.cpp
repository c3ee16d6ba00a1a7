// Mouse input: the panel under the cursor, the cursor callbacks and the
// cursor shown.
#include "vgui/app.h"
#include "vgui/image_panel.h"
#include "vgui/label.h"
#include "vgui/panel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using vgui::App;
using vgui::MouseCode;
using vgui::Panel;

// Writes every callback it gets into a shared log.
struct Probe : Panel {
    // The log is held by reference and shared by several probes, which is what lets a test check
    // the order of callbacks across panels. It must outlive the probes.
    Probe(std::string name, std::vector<std::string> &log, int x, int y, int w, int h)
        : Panel(x, y, w, h), name_(std::move(name)), log_(log) {}
    void internalCursorEntered() override { log_.push_back(name_ + " entered"); }
    void internalCursorExited() override { log_.push_back(name_ + " exited"); }
    void internalCursorMoved(int x, int y) override {
        log_.push_back(name_ + " moved " + std::to_string(x) + "," + std::to_string(y));
    }
    void internalMousePressed(MouseCode code) override {
        log_.push_back(name_ + " pressed " + std::to_string(static_cast<int>(code)));
    }
    void internalMouseReleased(MouseCode code) override {
        log_.push_back(name_ + " released " + std::to_string(static_cast<int>(code)));
    }
    std::string name_;
    std::vector<std::string> &log_;
};

class InputDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        front.setParent(&root);
        back.setParent(&root);
        back.setParent(nullptr); // re-append so that `back` is painted after `front`
        back.setParent(&root);
        inner.setParent(&front);
        App::getInstance()->setRootPanel(&root);
    }
    // The App instance outlives each test, so it must let go of root before the fixture's panels
    // are destroyed.
    void TearDown() override { App::getInstance()->setRootPanel(nullptr); }

    // Declared before the probes because they keep a reference to it; members are destroyed in
    // reverse order, so the log goes last.
    std::vector<std::string> log;
    Probe root{"root", log, 0, 0, 100, 100};
    Probe front{"front", log, 10, 10, 40, 40};
    Probe back{"back", log, 30, 30, 40, 40}; // overlaps front; later child, so on top
    Probe inner{"inner", log, 0, 0, 60, 5};  // sticks out of front
};

TEST_F(InputDispatch, LaterChildIsOnTopAndDeepestPanelWins) {
    // This point lies in both front, which covers 10 to 50, and back, which covers 30 to 70; the
    // later child wins.
    EXPECT_EQ(root.findPanelAt(35, 35), &back);
    EXPECT_EQ(root.findPanelAt(12, 12), &inner);
    // Inner covers only the rows from 10 up to 15 on screen, so at y 20 the hit stays with front.
    EXPECT_EQ(root.findPanelAt(15, 20), &front);
    EXPECT_EQ(root.findPanelAt(200, 5), nullptr);
}

TEST_F(InputDispatch, PartOutsideTheParentAndHiddenPanelsAreNotHit) {
    // Inner reaches x 70 on its own, but front ends at 50, so at x 60 only root is left.
    EXPECT_EQ(root.findPanelAt(60, 12), &root); // inner beyond front's edge
    back.setVisible(false);
    EXPECT_EQ(root.findPanelAt(35, 35), &front);
    front.setVisible(false);
    // Hiding front takes inner out of the search too, although inner itself is still visible.
    EXPECT_EQ(root.findPanelAt(12, 12), &root);
}

TEST_F(InputDispatch, CursorCallbacksFollowThePanelUnderTheCursor) {
    App *app = App::getInstance();
    app->dispatchCursorMoved(15, 20);
    // A second move within the same panel must give only a "moved" entry, with no new "entered".
    app->dispatchCursorMoved(16, 20);
    app->dispatchCursorMoved(35, 35);
    app->dispatchMousePressed(MouseCode::left);
    // No right press came before this, yet the release is still delivered to the panel under the
    // cursor.
    app->dispatchMouseReleased(MouseCode::right);
    // The old panel's exit comes before the new panel's entry, and the entry before its first
    // move. Coordinates are logged as dispatched, in screen space: back starts at 30,30 but sees
    // 35,35.
    std::vector<std::string> expected{
        "front entered", "front moved 15,20", "front moved 16,20", "front exited",
        "back entered",  "back moved 35,35",  "back pressed 0",    "back released 1"};
    EXPECT_EQ(log, expected);
    int x, y;
    app->getCursorPos(x, y);
    EXPECT_EQ(x, 35);
    EXPECT_EQ(y, 35);
}

TEST_F(InputDispatch, DestroyedPanelUnderTheCursorIsForgotten) {
    App *app = App::getInstance();
    {
        Probe temporary("temporary", log, 80, 80, 10, 10);
        temporary.setParent(&root);
        app->dispatchCursorMoved(85, 85);
        // Makes sure that the App really points at the panel before the scope ends and destroys
        // it; otherwise the null check afterwards would prove nothing.
        EXPECT_EQ(app->getMouseOverPanel(), &temporary);
    }
    EXPECT_EQ(app->getMouseOverPanel(), nullptr);
    app->dispatchCursorMoved(5, 5); // must not call the destroyed panel
    // Only the last entry is compared, because the temporary panel has already written its own
    // entries to the log.
    EXPECT_EQ(log.back(), "root moved 5,5");
}

TEST_F(InputDispatch, PanelsWithoutMouseInputLetTheCursorThrough) {
    // A picture and a hint over `back`, as image holders and tooltips sit on
    // top of the panels they do not belong to.
    vgui::ImagePanel picture(nullptr);
    // The picture covers 30 to 50 both ways, so it lies over the point 35,35 inside back.
    picture.setPos(30, 30);
    picture.setSize(20, 20);
    vgui::Label hint("hint", 40, 40, 30, 10);
    Probe window("window", log, 0, 0, 20, 20);
    picture.setParent(&root);
    hint.setParent(&root);
    window.setParent(&hint); // a child that wants the mouse still gets it
    EXPECT_EQ(root.findPanelAt(35, 35), &back);
    // The window starts at the hint's corner and is clipped to its height of 10, so it covers x 40
    // to 60 and y 40 to 50. The search has to go through the hint to reach it.
    EXPECT_EQ(root.findPanelAt(45, 42), &window);
    // At x 65 the point is past the window but still on the hint, which lets it through to back.
    EXPECT_EQ(root.findPanelAt(65, 42), &back);
    App *app = App::getInstance();
    app->dispatchCursorMoved(35, 35);
    app->dispatchCursorMoved(36, 35);
    // Passes the button as a plain number; 0 arrives as the left button.
    app->dispatchMousePressed(0);
    EXPECT_EQ(log, (std::vector<std::string>{"back entered", "back moved 35,35", "back moved 36,35",
                                             "back pressed 0"}));
    // With mouse input switched on, the same point that fell through to back now stops at the
    // hint.
    hint.setMouseInputEnabled(true);
    EXPECT_EQ(root.findPanelAt(65, 42), &hint);
}

TEST_F(InputDispatch, PanelAppearingUnderAStillCursorIsEnteredAtTheNextFrame) {
    App *app = App::getInstance();
    // Leaves the cursor where the window will appear; at this moment only root is under it.
    app->dispatchCursorMoved(90, 90);
    Probe window("window", log, 80, 80, 20, 20);
    window.setParent(&root);
    // Looks again at the stored cursor position and sends the entered and exited callbacks that
    // follow from it. No "moved" is expected, as the cursor itself has not moved.
    app->checkMouseOver();
    window.setVisible(false);
    app->checkMouseOver();
    app->checkMouseOver(); // nothing changed: no callbacks
    EXPECT_EQ(log, (std::vector<std::string>{"root entered", "root moved 90,90", "root exited", "window entered",
                                             "window exited", "root entered"}));
}

// A host passes whatever it was given (a console's "click" takes any int):
// past an edge of the root panel the cursor is on the edge pixel, and the
// panel there gets it with those coordinates.
TEST_F(InputDispatch, TheCursorStaysOnTheRootPanel) {
    struct Case {
        int x, y, expected_x, expected_y;
    };
    const Case cases[] = {{INT_MAX, INT_MAX, 99, 99}, {INT_MIN, INT_MIN, 0, 0}, {INT_MAX, INT_MIN, 99, 0},
                          {-1, 100, 0, 99},           {100, -1, 99, 0},         {50, 60, 50, 60}};
    App *app = App::getInstance();
    for (const Case &c : cases) {
        log.clear();
        app->dispatchCursorMoved(c.x, c.y);
        int x, y;
        app->getCursorPos(x, y);
        EXPECT_EQ(x, c.expected_x) << c.x << "," << c.y;
        EXPECT_EQ(y, c.expected_y) << c.x << "," << c.y;
        const std::string moved = " moved " + std::to_string(c.expected_x) + "," + std::to_string(c.expected_y);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().substr(log.back().find(' ')), moved);
        app->setCursorPos(c.x, c.y); // the host's re-centring goes the same way
        app->getCursorPos(x, y);
        EXPECT_EQ(x, c.expected_x);
        EXPECT_EQ(y, c.expected_y);
    }
}

TEST(PlainNumbers, CursorsAlignmentsAndMouseCodesByNumber) {
    vgui::Scheme *scheme = App::getInstance()->getScheme();
    EXPECT_EQ(scheme->getCursor(1), scheme->getCursor(vgui::Scheme::SchemeCursor::none));
    EXPECT_EQ(scheme->getCursor(2), scheme->getCursor(vgui::Scheme::SchemeCursor::arrow));
    // A number without a cursor gives null, not some default cursor.
    EXPECT_EQ(scheme->getCursor(3), nullptr);
    EXPECT_TRUE(MouseCode::left == 0);
    EXPECT_TRUE(MouseCode::right == 1);
    EXPECT_FALSE(MouseCode::middle == 0);
    EXPECT_EQ(vgui::mouse_code_number(MouseCode::middle), 2);
}

TEST(Cursor, SchemeCursorsAndOverride) {
    App *app = App::getInstance();
    vgui::Scheme *scheme = app->getScheme();
    using SC = vgui::Scheme::SchemeCursor;
    ASSERT_NE(scheme->getCursor(SC::none), nullptr);
    EXPECT_FALSE(scheme->getCursor(SC::none)->isVisible());
    EXPECT_TRUE(scheme->getCursor(SC::arrow)->isVisible());
    // An enum value outside the named ones must also be answered with null.
    EXPECT_EQ(scheme->getCursor(static_cast<SC>(7)), nullptr);
    app->setCursorOveride(scheme->getCursor(SC::none));
    EXPECT_FALSE(app->getCursor()->isVisible());
    // The App is shared by all tests in the program, so clearing the override also keeps it from
    // reaching later ones.
    app->setCursorOveride(nullptr);
    EXPECT_TRUE(app->getCursor()->isVisible()); // no override: the pointer
}

} // namespace
