// border_layout.h - places children along the edges and in the centre.
//
// Children whose layout region is north or south get the full width and keep
// their height; west and east get the height left between them and keep their
// width; center takes what remains. `gap` pixels separate the regions.
// Children with region none are not moved, so a panel can carry this layout
// and still hold freely placed children.
#pragma once

#include "vgui/layout.h"
#include "vgui/vgui_api.h"

namespace vgui {

class VGUI_API BorderLayout : public Layout {
public:
    explicit BorderLayout(int gap) : gap_(gap) {}
    void performLayout(Panel &panel) override;

private:
    int gap_;
};

} // namespace vgui
