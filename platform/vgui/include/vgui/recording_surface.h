// recording_surface.h - a surface that keeps every call, for tests.
//
// Each panel painted adds a `panel` call first (with its screen origin and
// clip), followed by that panel's draw calls in local coordinates. A text
// call's rectangle is the text's position and measured size.
#pragma once

#include "vgui/surface.h"
#include "vgui/vgui_api.h"

#include <string>
#include <vector>

namespace vgui {

class VGUI_API RecordingSurface : public Surface {
public:
    struct Call {
        enum class Kind { panel, fill, outline, text, texture };
        Kind kind = Kind::panel;
        const Panel *panel = nullptr; // the panel that was painting
        Rect rect;                    // local coordinates
        Color color;
        std::string text;
        const Font *font = nullptr;
        int texture_id = 0;
        int origin_x = 0, origin_y = 0; // the panel's screen position
        Rect clip;                      // screen rectangle the panel may touch
    };

    const std::vector<Call> &calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The panels in the order they were painted.
    std::vector<const Panel *> paintedPanels() const;
    // The draw calls (not `panel` calls) a given panel made.
    std::vector<Call> callsOf(const Panel *panel) const;

    void beginPanel(const Panel *panel, int origin_x, int origin_y, Rect clip) override;
    void fillRect(Rect rect, Color color) override;
    void outlineRect(Rect rect, Color color) override;
    void drawText(const Font &font, int x, int y, std::string_view text, Color color) override;
    void drawTexturedRect(Rect rect, int texture_id, const RgbaImage *pixels, Color color) override;

private:
    Call next(Call::Kind kind) const;

    std::vector<Call> calls_;
    Call current_;
};

} // namespace vgui
