// layout.h - the base of layouts, which place a panel's children.
//
// A panel's layout runs each time the panel is painted, before its children
// are painted, so children follow size changes of their parent at once.
#pragma once

#include "vgui/vgui_api.h"

namespace vgui {

class Panel;

// Where a child wants to be put by its parent's layout; `none` (the default)
// leaves the child where it was placed by hand.
enum class LayoutRegion { none, north, south, west, east, center };

class VGUI_API Layout {
public:
    virtual ~Layout() = default;
    virtual void performLayout(Panel &panel) = 0;
};

} // namespace vgui
