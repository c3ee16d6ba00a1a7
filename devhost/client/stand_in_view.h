// stand_in_view.h - the dev host's picture of the game world, drawn where the
// UI library's viewport asks for it (a sky, a horizon and a floor grid that
// drifts with the client time).
//
// Only whether a floor row lies on a grid line across the view changes with
// time; every other pixel depends on the area alone. The view works that out
// once per area and then draws each frame row by row, as copies and fills.
#pragma once

#include "vgui/rect.h"
#include "vgui/rgba_image.h"

#include <cstdint>
#include <vector>

namespace devhost {

class StandInView {
public:
    // Draws into `frame` inside `area` (screen pixels), cut to the frame.
    void draw(vgui::RgbaImage &frame, vgui::Rect area, float time);

private:
    void prepare(vgui::Rect area, vgui::Rect cut);

    vgui::Rect area_{}, cut_{};
    bool prepared_ = false;
    int horizon_ = 0;
    std::vector<uint32_t> rows_;       // the cut area's pixels, rows of no grid line across
    std::vector<uint32_t> line_fill_;  // per row: its colour when a grid line runs across it
    std::vector<float> depth_;         // per row: distance of the floor under it
    std::vector<uint32_t> line_row_;   // one row of a grid line's colour, refilled per use
};

} // namespace devhost
