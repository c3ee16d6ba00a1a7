// panel_shapes.cpp - the cut-corner backgrounds and borders of CHudkit_Panel.
//
// Every rectangle is a drawFilledRect with right and bottom edges exclusive;
// c is the corner cut in use. A panel too small for two cuts (one cut for
// the top-only shape) is drawn as a plain rectangle.
#include "panels/panel.h"

namespace hudkit {

// Builds the two cut-corner shapes out of filled rectangles, as a solid fill or a one-pixel
// outline. fillShape and outlineShape choose the routine by shape_ and draw nothing for the plain
// rectangle or the empty shape. The routines read the cut from corner_ and draw in the current
// colour, so both must be set before the call.
void CHudkit_Panel::fillShape(int x0, int y0, int x1, int y1) {
    if (shape_ == shape_cut_corners)
        fillCutCorners(x0, y0, x1, y1);
    else if (shape_ == shape_cut_top)
        fillCutTop(x0, y0, x1, y1);
}

void CHudkit_Panel::outlineShape(int x0, int y0, int x1, int y1) {
    if (shape_ == shape_cut_corners)
        outlineCutCorners(x0, y0, x1, y1);
    else if (shape_ == shape_cut_top)
        outlineCutTop(x0, y0, x1, y1);
}

void CHudkit_Panel::fillCutCorners(int x0, int y0, int x1, int y1) {
    const int c = corner_;
    // With c = 3, a width or height of 6 would leave no middle strip, so it gets the plain
    // rectangle.
    if (2 * c >= x1 - x0 || 2 * c >= y1 - y0) {
        drawFilledRect(x0, y0, x1, y1);
        return;
    }
    // The strips and the corner rows below never overlap, so a translucent colour is blended once
    // per pixel.
    drawFilledRect(x0 + c, y0, x1 - c, y1);
    drawFilledRect(x0, y0 + c, x0 + c, y1 - c);
    drawFilledRect(x1 - c, y0 + c, x1, y1 - c);
    int h = x1 - 1;
    // Fills one row of each corner per pass. For c = 3 on 0, 0, 20, 10, i = 1 fills x 1-2 and
    // 17-18 in rows 2 and 7, i = 2 fills x 2 and 17 in rows 1 and 8.
    for (int i = 1; i < c; ++i, --h) {
        drawFilledRect(x0 + i, y0 + c - i, x0 + c, y0 + c - i + 1);
        drawFilledRect(x1 - c, y0 + c - i, h, y0 + c - i + 1);
        drawFilledRect(x0 + i, y1 + i - c - 1, x0 + c, y1 + i - c);
        drawFilledRect(x1 - c, y1 + i - c - 1, h, y1 + i - c);
    }
}

void CHudkit_Panel::fillCutTop(int x0, int y0, int x1, int y1) {
    const int c = corner_;
    if (c >= x1 - x0 || c >= y1 - y0) {
        drawFilledRect(x0, y0, x1, y1);
        return;
    }
    drawFilledRect(x0 + c, y0, x1 - c, y1);
    // The side strips run down to y1 because the bottom corners stay square.
    drawFilledRect(x0, y0 + c, x0 + c, y1);
    drawFilledRect(x1 - c, y0 + c, x1, y1);
    int h = x1 - 1;
    for (int i = 1; i < c; ++i, --h) {
        drawFilledRect(x0 + i, y0 + c - i, x0 + c, y0 + c - i + 1);
        drawFilledRect(x1 - c, y0 + c - i, h, y0 + c - i + 1);
    }
}

void CHudkit_Panel::outlineCutCorners(int x0, int y0, int x1, int y1) {
    const int c = corner_;
    if (2 * c >= x1 - x0 || 2 * c >= y1 - y0) {
        drawOutlinedRect(x0, y0, x1, y1);
        return;
    }
    drawFilledRect(x0 + c, y0, x1 - c, y0 + 1);
    drawFilledRect(x0 + c, y1 - 1, x1 - c, y1);
    drawFilledRect(x0, y0 + c, x0 + 1, y1 - c);
    drawFilledRect(x1 - 1, y0 + c, x1, y1 - c);
    outlineCornerPixels(x0, y0, x1, y1);
}

// Makes no size test, so the caller must have ruled out rectangles too small for the cuts. A cut
// of 2 gives one pixel per corner.
void CHudkit_Panel::outlineCornerPixels(int x0, int y0, int x1, int y1) {
    const int c = corner_;
    int l = x1 - 1;
    for (int i = 1; i < c; ++i, --l) {
        const int m = x0 + i;
        drawFilledRect(m, y0 + c - i, m + 1, y0 + c - i + 1);
        drawFilledRect(l - 1, y0 + c - i, l, y0 + c - i + 1);
        drawFilledRect(m, y1 + i - c - 1, m + 1, y1 + i - c);
        drawFilledRect(l - 1, y1 + i - c - 1, l, y1 + i - c);
    }
}

void CHudkit_Panel::outlineCutTop(int x0, int y0, int x1, int y1) {
    const int c = corner_;
    if (c >= x1 - x0 || c >= y1 - y0) {
        drawOutlinedRect(x0, y0, x1, y1);
        return;
    }
    drawFilledRect(x0 + c, y0, x1 - c, y0 + 1);
    drawFilledRect(x0, y1 - 1, x1, y1);
    drawFilledRect(x0, y0 + c, x0 + 1, y1);
    drawFilledRect(x1 - 1, y0 + c, x1, y1);
    int f = x1 - 1;
    // Joins the top edge to the sides, one pixel per row and side.
    for (int i = 1; i < c; ++i, --f) {
        drawFilledRect(x0 + i, y0 + c - i, x0 + i + 1, y0 + c - i + 1);
        drawFilledRect(f - 1, y0 + c - i, f, y0 + c - i + 1);
    }
}

} // namespace hudkit
