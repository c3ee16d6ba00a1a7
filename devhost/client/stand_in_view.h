// stand_in_view.h - the dev host's picture of the game world, drawn where the
// UI library's viewport asks for it (a sky, a horizon and a floor grid that
// drifts with the client time).
#pragma once

#include "vgui/rect.h"
#include "vgui/rgba_image.h"

namespace devhost {

// Draws into `frame` inside `area` (screen pixels), cut to the frame.
void draw_stand_in_view(vgui::RgbaImage &frame, vgui::Rect area, float time);

} // namespace devhost
