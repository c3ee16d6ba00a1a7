// tooltip.h - CHudkit_Tooltip, the hint label a CHudkit_Panel shows after
// the cursor has rested on it.
//
// Timing: the owner shows it once the cursor has rested 1 s (owner's think);
// it fades in over 0.5 s, stays 4 s after it is fully shown and fades out
// over 0.25 s. Moving the cursor on the owner, or hiding the owner or the
// owner's parent, fades it out early. The fades run in paint, so a tooltip
// changes only while the toolkit paints it.
//
// The tooltip is a child of the layer its owner is handed (the viewport, so
// that it is drawn above the panels) and is owned by its CHudkit_Panel, which
// destroys it. Its position, by the cursor, is in the layer's coordinates.
#pragma once

#include "vgui/label.h"

namespace hudkit {

class CHudkit_Panel;

class CHudkit_Tooltip : public vgui::Label {
public:
    static constexpr float rest_seconds = 1.0f;  // cursor rest before it shows
    static constexpr float stay_seconds = 4.0f;  // fully shown before it hides
    static constexpr int cursor_dx = 2;          // placed right of the cursor
    static constexpr int cursor_dy = -12;        // and above it
    static constexpr int padding = 6;            // added to the text size

    // Joins `layer` at once (null: no parent, so never drawn).
    CHudkit_Tooltip(const char *text, CHudkit_Panel *owner, vgui::Panel *layer);

    using vgui::Label::setText;
    // New text; the size becomes the text's size plus the padding.
    void setText(const char *text);
    // Shows it at its position, moved left to end at the screen's right edge.
    void show();
    // Starts fading out.
    void hide();

    bool isHiding() const { return hiding_; }
    float getOpacity() const { return opacity_; }

protected:
    void paint() override;

private:
    CHudkit_Panel *owner_;
    bool hiding_ = false;
    float opacity_ = 0.0f;
    float shown_at_ = 0.0f;
};

} // namespace hudkit
