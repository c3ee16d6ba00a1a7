// border_layout.cpp - edge and centre placement of children.
#include "vgui/border_layout.h"

#include "vgui/panel.h"

namespace vgui {

namespace {

// Places one child per region by cutting strips off a shrinking free rectangle. The lookup takes
// the first visible child in index order, so later ones in the same region are not moved. North
// and south go first and span the full width; west and east share the height left, and the centre
// gets the rest.
Panel *child_in(Panel &panel, LayoutRegion region) {
    for (int i = 0; i < panel.getChildCount(); ++i) {
        Panel *child = panel.getChild(i);
        if (child->getLayoutRegion() == region && child->isVisible())
            return child;
    }
    return nullptr;
}

} // namespace

void BorderLayout::performLayout(Panel &panel) {
    Rect free{0, 0, panel.getWide(), panel.getTall()};
    if (Panel *north = child_in(panel, LayoutRegion::north)) {
        north->setPos(free.x0, free.y0);
        north->setSize(free.x1 - free.x0, north->getTall());
        // The gap is spent only when the region has a child. In a 100x80 panel with gap 5, a north
        // child 20 tall moves free.y0 to 25.
        free.y0 += north->getTall() + gap_;
    }
    if (Panel *south = child_in(panel, LayoutRegion::south)) {
        south->setPos(free.x0, free.y1 - south->getTall());
        south->setSize(free.x1 - free.x0, south->getTall());
        // Continuing, a south child 10 tall sits at y 70 and free.y1 becomes 65, leaving west and
        // east 40 tall.
        free.y1 -= south->getTall() + gap_;
    }
    if (Panel *west = child_in(panel, LayoutRegion::west)) {
        west->setPos(free.x0, free.y0);
        west->setSize(west->getWide(), free.y1 - free.y0);
        free.x0 += west->getWide() + gap_;
    }
    if (Panel *east = child_in(panel, LayoutRegion::east)) {
        east->setPos(free.x1 - east->getWide(), free.y0);
        east->setSize(east->getWide(), free.y1 - free.y0);
        free.x1 -= east->getWide() + gap_;
    }
    if (Panel *center = child_in(panel, LayoutRegion::center)) {
        center->setPos(free.x0, free.y0);
        center->setSize(free.x1 - free.x0, free.y1 - free.y0);
    }
}

} // namespace vgui
