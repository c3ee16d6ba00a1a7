// Panel tree: structure changes, geometry, painting order, clipping and
// hidden subtrees, run-time type tests.
#include "vgui/panel.h"
#include "vgui/recording_surface.h"

#include <gtest/gtest.h>

namespace {

using vgui::Panel;
using vgui::Rect;
using vgui::RecordingSurface;
using Kind = RecordingSurface::Call::Kind;

// Root is declared first and so destroyed last, after its descendants. Attaching a before b fixes
// the child order the tests rely on.
struct Tree {
    Panel root{0, 0, 200, 100};
    Panel a{10, 10, 50, 50};
    Panel b{100, 10, 50, 50};
    Panel a1{5, 5, 100, 10}; // sticks out of `a` on the right
    Tree() {
        a.setParent(&root);
        b.setParent(&root);
        a1.setParent(&a);
    }
};

TEST(PanelTree, SetParentAppendsAndMovesBetweenParents) {
    Tree t;
    ASSERT_EQ(t.root.getChildCount(), 2);
    EXPECT_EQ(t.root.getChild(0), &t.a);
    EXPECT_EQ(t.root.getChild(1), &t.b);
    // Setting a new parent also takes the panel out of the old one's child list, with no
    // removeChild needed.
    t.a.setParent(&t.b);
    EXPECT_EQ(t.root.getChildCount(), 1);
    EXPECT_EQ(t.b.getChild(0), &t.a);
    EXPECT_EQ(t.a.getParent(), &t.b);
    // An index out of range, above or below, gives null.
    EXPECT_EQ(t.root.getChild(5), nullptr);
    EXPECT_EQ(t.root.getChild(-1), nullptr);
}

TEST(PanelTree, RemoveChildDetachesOnlyOwnChildren) {
    Tree t;
    t.root.removeChild(&t.a1); // not a direct child: nothing happens
    EXPECT_EQ(t.a1.getParent(), &t.a);
    t.root.removeChild(&t.a);
    EXPECT_EQ(t.a.getParent(), nullptr);
    EXPECT_EQ(t.root.getChildCount(), 1);
}

TEST(PanelTree, RefusesToBecomeItsOwnAncestor) {
    Tree t;
    // The tree has root above a above a1, so this would close a loop. The call must leave both
    // sides as they were: root without a parent and a1 without children.
    t.root.setParent(&t.a1);
    EXPECT_EQ(t.root.getParent(), nullptr);
    EXPECT_EQ(t.a1.getChildCount(), 0);
}

TEST(PanelTree, DestroyedPanelLeavesNoDanglingLinks) {
    Panel root(0, 0, 10, 10);
    // Declared outside the inner scope so that it outlives its parent. The child's destructor has
    // to unlink it both upwards from root and downwards from the grandchild.
    Panel grandchild;
    {
        Panel child;
        child.setParent(&root);
        grandchild.setParent(&child);
    }
    EXPECT_EQ(root.getChildCount(), 0);
    EXPECT_EQ(grandchild.getParent(), nullptr);
}

TEST(PanelTree, AbsoluteExtentsAndScreenToLocal) {
    Tree t;
    t.root.setPos(3, 4);
    int x0, y0, x1, y1;
    t.a1.getAbsExtents(x0, y0, x1, y1);
    // Positions add up along the parents: x is 3 + 10 + 5 = 18 and y is 4 + 10 + 5 = 19. The far
    // corner adds the full 100 by 10, so these extents are not clipped to a, which ends at 63.
    EXPECT_EQ((Rect{x0, y0, x1, y1}), (Rect{18, 19, 118, 29}));
    int x = 20, y = 30;
    t.a1.screenToLocal(x, y);
    // The same origin is subtracted: 20 - 18 = 2 and 30 - 19 = 11.
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 11);
}

TEST(PanelTree, ParentsPaintBeforeChildrenInChildOrder) {
    Tree t;
    RecordingSurface surface;
    t.root.paintTree(surface);
    // Painting goes depth first, so a1 follows its parent a at once and comes before a's sibling
    // b.
    std::vector<const Panel *> expected{&t.root, &t.a, &t.a1, &t.b};
    EXPECT_EQ(surface.paintedPanels(), expected);
}

TEST(PanelTree, HiddenPanelSkipsItsWholeSubtree) {
    Tree t;
    t.a.setVisible(false);
    RecordingSurface surface;
    t.root.paintTree(surface);
    // The panel a1 is missing although its own visible flag was never changed.
    std::vector<const Panel *> expected{&t.root, &t.b};
    EXPECT_EQ(surface.paintedPanels(), expected);
}

TEST(PanelTree, ChildDrawingIsTranslatedAndClippedByEveryAncestor) {
    Tree t;
    RecordingSurface surface;
    t.root.paintTree(surface);
    for (const auto &call : surface.calls()) {
        if (call.kind != Kind::panel || call.panel != &t.a1)
            continue;
        // The origin is the sum of the offsets of a and a1, 10 + 5, as root lies at zero.
        EXPECT_EQ(call.origin_x, 15);
        EXPECT_EQ(call.origin_y, 15);
        // Unclipped, a1 would reach x 115, but a ends at 10 + 50 = 60. The bottom, 15 + 10 = 25,
        // is inside a and stays.
        EXPECT_EQ(call.clip, (Rect{15, 15, 60, 25})); // cut at a's right edge
    }
    auto fills = surface.callsOf(&t.a1);
    ASSERT_EQ(fills.size(), 1u);
    // Clipping is recorded apart from the drawing, so the background fill keeps its full width.
    EXPECT_EQ(fills[0].rect, (Rect{0, 0, 100, 10})); // local coordinates
}

TEST(PanelTree, PaintSwitchesAndDrawingOutsidePaint) {
    struct Painter : Panel {
        using Panel::Panel;
        void paint() override { drawFilledRect(1, 1, 2, 2); }
    } panel(0, 0, 5, 5);
    RecordingSurface surface;
    panel.drawFilledRect(0, 0, 5, 5); // not painting: ignored
    // Without the background fill, the rectangle from paint is the only call left, which makes the
    // count of one exact.
    panel.setPaintBackgroundEnabled(false);
    panel.paintTree(surface);
    ASSERT_EQ(surface.callsOf(&panel).size(), 1u);
    EXPECT_EQ(surface.callsOf(&panel)[0].rect, (Rect{1, 1, 2, 2}));
    // Drops the calls of the first pass, so that the emptiness check below sees only the second
    // one.
    surface.clear();
    // The background is still off from before, so with paint off too nothing at all may be drawn.
    panel.setPaintEnabled(false);
    panel.paintTree(surface);
    EXPECT_TRUE(surface.callsOf(&panel).empty());
}

TEST(PanelTree, RunTimeTypeTestsSeeDerivedClassesAndInterfaces) {
    struct Thinker {
        virtual ~Thinker() = default;
        virtual void think() = 0;
    };
    // Thinker is not related to Panel, so getting from a Panel pointer to it is a cast sideways
    // that can only be settled at run time, from the type of the whole object.
    struct Busy : Panel, Thinker {
        void think() override {}
    } busy;
    Panel plain;
    Panel *as_panels[] = {&busy, &plain};
    EXPECT_NE(dynamic_cast<Thinker *>(as_panels[0]), nullptr);
    // A plain Panel has no such interface, and the pointer form of the cast reports that with
    // null.
    EXPECT_EQ(dynamic_cast<Thinker *>(as_panels[1]), nullptr);
}

} // namespace
