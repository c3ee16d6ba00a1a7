// surface.h - where panels draw to.
//
// Painting a panel tree (Panel::paintTree) tells the surface, before each
// panel's paintBackground and paint, which panel draws, where that panel's
// top-left corner lies on the screen and which screen rectangle it may touch
// (its own area cut by every ancestor's). The draw calls that follow use the
// panel's local coordinates; the surface translates and clips them.
//
// Two surfaces exist: SoftwareRenderer draws into an RGBA frame, and
// RecordingSurface keeps the calls for tests to inspect.
#pragma once

#include "vgui/color.h"
#include "vgui/rect.h"
#include "vgui/vgui_api.h"

#include <string_view>

namespace vgui {

class Font;
class Panel;
struct RgbaImage;

class VGUI_API Surface {
public:
    virtual ~Surface() = default;

    // `panel` may be null when the host draws on its own (at origin 0, 0).
    virtual void beginPanel(const Panel *panel, int origin_x, int origin_y, Rect clip) = 0;
    virtual void fillRect(Rect rect, Color color) = 0;
    virtual void outlineRect(Rect rect, Color color) = 0;
    // One line of single-byte text, its top-left corner at (x, y).
    virtual void drawText(const Font &font, int x, int y, std::string_view text, Color color) = 0;
    // `pixels` is null when `texture_id` names no texture; the colour
    // modulates the texture (white and opaque leave it as it is).
    virtual void drawTexturedRect(Rect rect, int texture_id, const RgbaImage *pixels, Color color) = 0;
};

} // namespace vgui
