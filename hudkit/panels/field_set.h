// field_set.h - CHudkit_FieldSet: a frame with cut corners whose caption is
// set into the top edge. No background is filled.
#pragma once

#include "panels/panel.h"

namespace hudkit {

class CHudkit_FieldSet : public CHudkit_Panel {
public:
    CHudkit_FieldSet(const char *caption, int x, int y, int wide, int tall);

    void paintBackground() override;
    // The frame and caption in the panel's foreground colour.
    virtual void drawFrame(int x0, int y0, int x1, int y1);
};

} // namespace hudkit
