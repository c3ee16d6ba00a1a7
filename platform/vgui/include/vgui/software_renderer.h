// software_renderer.h - a surface that draws into an RGBA frame in memory.
//
// Colours blend over the frame by their opacity (255 - the toolkit alpha):
// alpha 0 replaces the pixel, 255 leaves it unchanged, values between mix.
// The frame itself stays opaque. The host may draw into frame() directly
// (its own view of the game) and writes it out with write_png (png_writer.h).
//
// Compositing follows pixman: solid fills at memory speed, translucent
// fills and textures as source-over blends of premultiplied colour. Those
// round the premultiplied colour and the remaining share of the pixel
// separately, so a translucent pixel may differ by one step of a channel
// from a single rounding of the mix; opaque and invisible colours are exact.
// Text is blended glyph by glyph, clipped once, with the exact single
// rounding, so text pixels stay what they were; a pixman composite through
// each glyph's mask would move every edge pixel of every glyph by a rounding
// step. Translucent fills and glyphs run eight pixels at a time where the CPU
// has AVX2, with the same bytes as pixman and the glyph loop give (bench/vgui
// measures them against both).
//
// Pitfall: keep frame() the size it was made with; the renderer wraps its
// pixels and rewraps them only when their address changes.
#pragma once

#include "vgui/rgba_image.h"
#include "vgui/surface.h"
#include "vgui/vgui_api.h"

#include <memory>

namespace vgui {

class Cursor;
struct Glyph;

class VGUI_API SoftwareRenderer : public Surface {
public:
    SoftwareRenderer(int width, int height);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer &) = delete;
    SoftwareRenderer &operator=(const SoftwareRenderer &) = delete;

    // Fills the whole frame with the colour, opaque, and resets the clip to it.
    void clear(Color color);
    RgbaImage &frame() { return frame_; }
    const RgbaImage &frame() const { return frame_; }
    // Draws the cursor shape with its tip at (x, y); an invisible cursor
    // draws nothing.
    void drawCursor(const Cursor &cursor, int x, int y);

    void beginPanel(const Panel *panel, int origin_x, int origin_y, Rect clip) override;
    void fillRect(Rect rect, Color color) override;
    void outlineRect(Rect rect, Color color) override;
    void drawText(const Font &font, int x, int y, std::string_view text, Color color) override;
    void drawTexturedRect(Rect rect, int texture_id, const RgbaImage *pixels, Color color) override;

private:
    struct Compositor;

    // Fills a screen rectangle (already clipped) with an opaque colour.
    void fillOpaque(Rect area, Color color);
    void blitCoverage(const Glyph &glyph, int x, int y, Color color);

    RgbaImage frame_;
    int origin_x_ = 0, origin_y_ = 0;
    Rect clip_;
    std::unique_ptr<Compositor> compositor_;
};

} // namespace vgui
