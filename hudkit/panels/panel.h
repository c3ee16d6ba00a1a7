// panel.h - CHudkit_Panel, the base of every panel, control, HUD panel and
// menu of the library (not of the viewport or the tooltip).
//
// On top of the toolkit's panel it adds:
// - theme colours with an opacity that fades (4 per second, so a full fade
//   takes 0.25 s); the opacity passes down to CHudkit_Panel children, so a
//   panel fades together with everything inside it;
// - a caption drawn with a one-pixel shadow;
// - backgrounds and borders with diagonally cut corners (shapes below);
// - a tooltip shown after the cursor has rested a second on the panel.
//
// Everything is drawn in paintBackground; the toolkit's paint is switched
// off. A panel starts with the current theme's colours (construction ends
// with changeColor). Subclasses that override changeColor run their own
// version at the end of their own constructor.
#pragma once

#include "panels/proxies.h"

#include "vgui/panel.h"

#include <memory>

namespace hudkit {

class CHudkit_Tooltip;


class CHudkit_Panel : public vgui::Panel, public IHudkit_ChangeColorProxy, public IHudkit_ThinkProxy {
public:
    // Background shapes. `none` draws neither fill nor border (panels that
    // only carry a caption over their parent's background).
    enum Shape { shape_rectangle = 0, shape_cut_corners = 1, shape_cut_top = 2, shape_none = 3 };
    enum class Fade { none = 0, out = 1, in = 2 };

    static constexpr int caption_capacity = 255; // 254 characters and the terminator
    static constexpr int min_corner = 2;

    CHudkit_Panel(int x, int y, int wide, int tall);
    ~CHudkit_Panel() override;

    // ---- toolkit operations replaced
    void paintBackground() override;
    void internalCursorMoved(int x, int y) override;
    void internalCursorEntered() override;
    void internalCursorExited() override;

    // ---- operations added
    // The first call makes the tooltip on `layer`, the panel that draws it
    // above every window (the viewport); later calls change only its text.
    virtual void setTooltip(const char *text, vgui::Panel *layer);
    virtual void setBackgroundShape(int shape);
    virtual void setAltColors(bool on); // takes effect at the next changeColor
    virtual void setOpacity(float value); // clamped to 0..1; next changeColor
    virtual void setBorderEnabled(bool on);
    virtual void setText(const char *text); // at most 254 characters
    virtual void setFont(int index);
    virtual void setTextCentered(bool on);
    virtual void setCornerSize(int size); // at least 2
    virtual void fadeOut();
    virtual void fadeIn(); // shows the panel; fades from the current opacity
    virtual void showNow(); // shows the panel at full opacity, ending any fade

    // ---- IHudkit_ChangeColorProxy, IHudkit_ThinkProxy
    void changeColor() override;
    void setParentOpacity(float opacity) override;
    void think() override;

    float getOpacity() const { return opacity_; }
    Fade getFade() const { return fade_; }
    const char *getText() const { return text_; }
    CHudkit_Tooltip *getTooltip() const { return tooltip_.get(); }

protected:
    // Draws `text` at (x, y) in the colour, with the font of that list
    // index, first in black at (x + 1, y + 1) when `shadow` is set.
    void drawText(const char *text, int x, int y, int r, int g, int b, int a, int font_index, bool shadow);
    // The cut-corner shapes (shape 1 or 2, by `shape_`) with corner cut
    // `corner_`, in the current draw colour. Rectangles exclude their right
    // and bottom edges.
    void fillShape(int x0, int y0, int x1, int y1);
    void outlineShape(int x0, int y0, int x1, int y1);
    // A theme alpha faded by the own and the inherited opacity: unchanged at
    // opacity 1, 255 (invisible) at opacity 0.
    int faded_alpha(int a) const;
    // The single pixels of four cut corners (the diagonals of outlineShape's
    // shape 1) for the rectangle x0, y0, x1, y1.
    void outlineCornerPixels(int x0, int y0, int x1, int y1);
    // Applies the colours to the children that take themes.
    void changeChildColors();

    std::unique_ptr<CHudkit_Tooltip> tooltip_;
    int corner_ = 3;      // cut in use while painting
    int corner_size_ = 3; // cut set by setCornerSize
    float hover_time_ = 0.0f; // current_time of the last cursor entry or move; 0 once it left
    float tooltip_rest_ = 0.0f; // the hover_time the tooltip was last shown for
    int cursor_x_ = 0, cursor_y_ = 0; // the tooltip layer's coordinates
    int shape_ = shape_cut_corners;
    bool alt_colors_ = false;
    float opacity_ = 1.0f;
    float parent_opacity_ = 1.0f;
    bool border_ = false;
    int border_color_[4] = {0, 0, 0, 0};
    char text_[caption_capacity] = {};
    unsigned char text_length_ = 0; // 0: no caption drawn
    int font_index_ = 0;
    int text_wide_ = 0, text_tall_ = 0;
    Fade fade_ = Fade::none;
    bool text_centered_ = true;

private:
    void measureText();
    void fillCutCorners(int x0, int y0, int x1, int y1);
    void fillCutTop(int x0, int y0, int x1, int y1);
    void outlineCutCorners(int x0, int y0, int x1, int y1);
    void outlineCutTop(int x0, int y0, int x1, int y1);
};

} // namespace hudkit
