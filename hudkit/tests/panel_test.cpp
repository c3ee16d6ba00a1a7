// CHudkit_Panel and CHudkit_Tooltip: fades, theme colours with the opacity,
// the corner shapes as drawn rectangles, the caption, the tooltip's timing.
#include "panels/panel.h"
#include "panels/tooltip.h"

#include "ui_fixture.h"

#include <array>

namespace {

using hudkit::CHudkit_Panel;
using Kind = vgui::RecordingSurface::Call::Kind;
using Box = std::array<int, 4>;

std::vector<Box> boxes(const std::vector<vgui::RecordingSurface::Call> &calls, Kind kind) {
    std::vector<Box> out;
    for (const auto &call : calls)
        if (call.kind == kind)
            out.push_back({call.rect.x0, call.rect.y0, call.rect.x1, call.rect.y1});
    return out;
}

int bg_alpha(const vgui::Panel &panel) {
    int r, g, b, a;
    panel.getBgColor(r, g, b, a);
    return a;
}

class Panel : public UiTest {};

TEST_F(Panel, FadeOutStepsFourPerSecondAndHidesAtZero) {
    CHudkit_Panel panel(0, 0, 100, 40);
    panel.fadeOut();
    std::vector<float> steps;
    hudkit::frame_time = 0.1f;
    for (int i = 0; i < 3; ++i) {
        panel.think();
        steps.push_back(panel.getOpacity());
        EXPECT_EQ(panel.isVisible(), i < 2) << "after think " << i + 1;
    }
    EXPECT_NEAR(steps[0], 0.6f, 1e-5f);
    EXPECT_NEAR(steps[1], 0.2f, 1e-5f);
    EXPECT_EQ(steps[2], 0.0f);
    EXPECT_EQ(panel.getFade(), CHudkit_Panel::Fade::none);

    // Fading in starts from where the fade-out left the opacity.
    panel.fadeIn();
    EXPECT_TRUE(panel.isVisible());
    panel.think();
    EXPECT_NEAR(panel.getOpacity(), 0.4f, 1e-5f);
    panel.showNow();
    EXPECT_EQ(panel.getOpacity(), 1.0f);
    EXPECT_EQ(panel.getFade(), CHudkit_Panel::Fade::none);
}

TEST_F(Panel, OpacityFadesThemeAlphasAndPassesToChildPanels) {
    CHudkit_Panel parent(0, 0, 100, 40), child(0, 0, 10, 10);
    child.setParent(&parent);
    EXPECT_EQ(bg_alpha(parent), 160); // the default theme's background, opaque panel
    parent.setOpacity(0.5f);
    parent.changeColor();
    // 160 + floor(0.5 x 95) = 207, for the child through its parent's opacity.
    EXPECT_EQ(bg_alpha(parent), 207);
    EXPECT_EQ(bg_alpha(child), 207);
    parent.setOpacity(0.0f);
    parent.changeColor();
    EXPECT_EQ(bg_alpha(child), 255);
    parent.setOpacity(7.0f); // clamped to 1
    parent.changeColor();
    EXPECT_EQ(bg_alpha(child), 160);
}

struct ShapeCase {
    int shape;
    std::vector<Box> fills;    // the background, then the border's edges and pixels
    std::vector<Box> outlines; // drawOutlinedRect calls
};

TEST_F(Panel, CutCornerShapesDrawTheirRectangles) {
    // A 10 x 8 panel with corner 3 and a border.
    const ShapeCase cases[] = {
        {1,
         {{3, 0, 7, 8}, {0, 3, 3, 5}, {7, 3, 10, 5},                                  // body
          {1, 2, 3, 3}, {7, 2, 9, 3}, {1, 5, 3, 6}, {7, 5, 9, 6},                     // i = 1
          {2, 1, 3, 2}, {7, 1, 8, 2}, {2, 6, 3, 7}, {7, 6, 8, 7},                     // i = 2
          {3, 0, 7, 1}, {3, 7, 7, 8}, {0, 3, 1, 5}, {9, 3, 10, 5},                    // border edges
          {1, 2, 2, 3}, {8, 2, 9, 3}, {1, 5, 2, 6}, {8, 5, 9, 6},                     // border i = 1
          {2, 1, 3, 2}, {7, 1, 8, 2}, {2, 6, 3, 7}, {7, 6, 8, 7}},                    // border i = 2
         {}},
        {2,
         {{3, 0, 7, 8}, {0, 3, 3, 8}, {7, 3, 10, 8},
          {1, 2, 3, 3}, {7, 2, 9, 3},
          {2, 1, 3, 2}, {7, 1, 8, 2},
          {3, 0, 7, 1}, {0, 7, 10, 8}, {0, 3, 1, 8}, {9, 3, 10, 8},
          {1, 2, 2, 3}, {8, 2, 9, 3},
          {2, 1, 3, 2}, {7, 1, 8, 2}},
         {}},
        {0, {{0, 0, 10, 8}}, {{0, 0, 10, 8}}},
        {3, {}, {}}, // no fill, no border
    };
    for (const ShapeCase &c : cases) {
        CHudkit_Panel panel(0, 0, 10, 8);
        panel.setBackgroundShape(c.shape);
        panel.setBorderEnabled(true);
        const auto calls = paint_calls(panel);
        EXPECT_EQ(boxes(calls, Kind::fill), c.fills) << "shape " << c.shape;
        EXPECT_EQ(boxes(calls, Kind::outline), c.outlines) << "shape " << c.shape;
    }
}

TEST_F(Panel, CornerIsAtLeastTwoAndTooSmallPanelsArePlainRectangles) {
    CHudkit_Panel small(0, 0, 20, 10);
    small.setCornerSize(1); // taken as 2: one step of diagonal per corner
    EXPECT_EQ(boxes(paint_calls(small), Kind::fill),
              (std::vector<Box>{{2, 0, 18, 10}, {0, 2, 2, 8}, {18, 2, 20, 8},
                                {1, 1, 2, 2}, {18, 1, 19, 2}, {1, 8, 2, 9}, {18, 8, 19, 9}}));

    CHudkit_Panel narrow(0, 0, 5, 30); // 2 x 3 >= 5
    narrow.setBorderEnabled(true);
    const auto calls = paint_calls(narrow);
    EXPECT_EQ(boxes(calls, Kind::fill), (std::vector<Box>{{0, 0, 5, 30}}));
    EXPECT_EQ(boxes(calls, Kind::outline), (std::vector<Box>{{0, 0, 5, 30}}));
}

TEST_F(Panel, CaptionIsCentredWithShadowAndAnEmptyTextStopsIt) {
    CHudkit_Panel panel(0, 0, 200, 40);
    panel.setText("Caption");
    auto texts = [&] {
        std::vector<vgui::RecordingSurface::Call> out;
        for (const auto &call : paint_calls(panel))
            if (call.kind == Kind::text)
                out.push_back(call);
        return out;
    };
    auto drawn = texts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color.r(), 0); // the shadow first, one pixel right and down
    EXPECT_EQ(drawn[0].rect.x0, drawn[1].rect.x0 + 1);
    EXPECT_EQ(drawn[0].rect.y0, drawn[1].rect.y0 + 1);
    const int text_wide = drawn[1].rect.x1 - drawn[1].rect.x0;
    EXPECT_EQ(drawn[1].rect.x0, (200 - text_wide) / 2);
    panel.setTextCentered(false);
    EXPECT_EQ(texts()[1].rect.x0, 10);

    panel.setText("");
    EXPECT_TRUE(texts().empty());
    EXPECT_STREQ(panel.getText(), "");
}

TEST_F(Panel, CaptionKeeps254Characters) {
    CHudkit_Panel panel(0, 0, 10, 10);
    panel.setText(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(panel.getText()), std::string(254, 'x'));
}

class Tooltip : public UiTest {
protected:
    // Paints the tooltip as the toolkit would, once per frame of `seconds`.
    void paint_tooltip(hudkit::CHudkit_Tooltip &tip, float seconds) {
        hudkit::frame_time = seconds;
        vgui::RecordingSurface surface;
        tip.paintTree(surface);
    }
    // The cursor enters the panel at `time` and stops at the screen point.
    void rest_cursor(CHudkit_Panel &panel, float time, int x, int y) {
        hudkit::current_time = time;
        panel.internalCursorEntered();
        panel.internalCursorMoved(x, y);
    }
    // A new tooltip on `panel`, hidden by its first paint, then shown in
    // full by a cursor resting at the point from time 1.0 to 2.5.
    hudkit::CHudkit_Tooltip &fully_shown(CHudkit_Panel &panel, int x, int y) {
        panel.setTooltip("Hint", view);
        hudkit::CHudkit_Tooltip &tip = *panel.getTooltip();
        paint_tooltip(tip, 0.5f);
        rest_cursor(panel, 1.0f, x, y);
        hudkit::current_time = 2.5f;
        panel.think();
        paint_tooltip(tip, 0.5f);
        return tip;
    }
};

TEST_F(Tooltip, ShowsAfterOneSecondOfRestNearTheCursor) {
    CHudkit_Panel panel(100, 100, 200, 40);
    panel.setParent(view);
    panel.setTooltip("Hint", view);
    hudkit::CHudkit_Tooltip &tip = *panel.getTooltip();
    EXPECT_EQ(tip.getParent(), view);
    paint_tooltip(tip, 0.1f); // a new tooltip hides at its first paint
    EXPECT_FALSE(tip.isVisible());

    rest_cursor(panel, 5.0f, 150, 120);
    hudkit::current_time = 6.0f; // exactly one second: not yet
    panel.think();
    EXPECT_FALSE(tip.isVisible());
    hudkit::current_time = 6.1f;
    panel.think();
    ASSERT_TRUE(tip.isVisible());
    int x, y;
    tip.getPos(x, y);
    EXPECT_EQ(x, 152);
    EXPECT_EQ(y, 108);
    paint_tooltip(tip, 0.25f);
    EXPECT_NEAR(tip.getOpacity(), 0.5f, 1e-5f); // fades in at 2 per second
}

// The tooltip stands beside the cursor in the coordinates of the layer it
// was handed, wherever that layer sits on the screen.
TEST_F(Tooltip, StandsByTheCursorInItsLayersCoordinates) {
    vgui::Panel layer(50, 40, 500, 400);
    layer.setParent(view);
    CHudkit_Panel panel(100, 100, 200, 40);
    panel.setParent(view);
    panel.setTooltip("Hint", &layer);
    hudkit::CHudkit_Tooltip &tip = *panel.getTooltip();
    EXPECT_EQ(tip.getParent(), &layer);
    paint_tooltip(tip, 0.1f); // a new tooltip hides at its first paint
    rest_cursor(panel, 1.0f, 150, 120);
    hudkit::current_time = 2.5f;
    panel.think();
    ASSERT_TRUE(tip.isVisible());
    int x, y;
    tip.getPos(x, y);
    EXPECT_EQ(x, 150 - 50 + 2);
    EXPECT_EQ(y, 120 - 40 - 12);
}

TEST_F(Tooltip, NearTheRightEdgeItMovesLeftOnly) {
    CHudkit_Panel panel(500, 300, 140, 40);
    panel.setParent(view);
    panel.setTooltip("A rather long hint text", view);
    hudkit::CHudkit_Tooltip &tip = *panel.getTooltip();
    paint_tooltip(tip, 0.5f);
    rest_cursor(panel, 1.0f, 630, 310);
    hudkit::current_time = 3.0f;
    panel.think();
    int x, y;
    tip.getPos(x, y);
    EXPECT_EQ(x + tip.getWide(), width);
    EXPECT_EQ(y, 310 - 12);
}

TEST_F(Tooltip, FadesOutWhenItsWindowIsHiddenThoughTheCursorRests) {
    CHudkit_Panel window(100, 100, 300, 200);
    window.setParent(view);
    CHudkit_Panel panel(10, 30, 100, 30);
    panel.setParent(&window);
    hudkit::CHudkit_Tooltip &tip = fully_shown(panel, 120, 140);
    ASSERT_EQ(tip.getOpacity(), 1.0f);

    window.setVisible(false);
    paint_tooltip(tip, 0.1f);
    EXPECT_TRUE(tip.isHiding());
    EXPECT_NEAR(tip.getOpacity(), 0.6f, 1e-5f);
    paint_tooltip(tip, 0.1f);
    paint_tooltip(tip, 0.1f);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(Tooltip, StaysFourSecondsOnceFullyShown) {
    CHudkit_Panel panel(100, 100, 200, 40);
    panel.setParent(view);
    hudkit::CHudkit_Tooltip &tip = fully_shown(panel, 150, 120); // at 2.5
    hudkit::current_time = 6.5f;
    paint_tooltip(tip, 0.0f);
    EXPECT_FALSE(tip.isHiding());
    hudkit::current_time = 6.6f;
    paint_tooltip(tip, 0.0f);
    EXPECT_TRUE(tip.isHiding());
}

// A cursor that rests 20 s sees the tooltip once; moving it starts a new
// rest with a showing of its own, and so does leaving and entering again.
TEST_F(Tooltip, ShowsOncePerRest) {
    CHudkit_Panel panel(100, 100, 200, 40);
    panel.setParent(view);
    panel.setTooltip("Hint", view);
    hudkit::CHudkit_Tooltip &tip = *panel.getTooltip();
    paint_tooltip(tip, 0.05f);
    int showings = 0;
    // Frames of 0.05 s from `from` to `to`: the owner thinks, the toolkit
    // paints the tooltip while it is visible.
    auto run = [&](float from, float to) {
        for (float t = from; t < to; t += 0.05f) {
            hudkit::current_time = t;
            const bool was_visible = tip.isVisible();
            panel.think();
            if (!was_visible && tip.isVisible())
                ++showings;
            if (tip.isVisible())
                paint_tooltip(tip, 0.05f);
        }
    };
    rest_cursor(panel, 1.0f, 150, 120);
    run(1.0f, 21.0f);
    EXPECT_EQ(showings, 1);
    EXPECT_FALSE(tip.isVisible());

    hudkit::current_time = 21.0f;
    panel.internalCursorMoved(160, 120);
    run(21.0f, 41.0f);
    EXPECT_EQ(showings, 2);

    hudkit::current_time = 41.0f;
    panel.internalCursorExited();
    panel.internalCursorEntered();
    run(41.0f, 51.0f);
    EXPECT_EQ(showings, 3);
}

TEST_F(Tooltip, DestroyedWithItsPanel) {
    const int before = view->getChildCount();
    {
        CHudkit_Panel panel(0, 0, 10, 10);
        panel.setTooltip("Hint", view);
        panel.setTooltip("Other", view); // the same tooltip takes the new text
        EXPECT_EQ(view->getChildCount(), before + 1);
    }
    EXPECT_EQ(view->getChildCount(), before);
}

} // namespace
