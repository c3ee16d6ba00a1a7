// panel.h - the toolkit's panel: a rectangle in a tree of panels.
//
// Geometry: a panel's position is relative to its parent; getAbsExtents and
// screenToLocal convert to and from screen pixels.
//
// Tree: setParent appends the panel to the new parent's children (removing it
// from the old parent first). A parent does not own its children: destroying
// a panel detaches it from its parent and detaches its children, which live
// on without a parent. A panel cannot become its own ancestor; such a
// setParent is refused.
//
// Painting (paintTree): a visible panel runs its layout, then paintBackground
// (when enabled), then paint (when enabled), then its children in order, so
// later children cover earlier ones. A hidden panel and all its descendants
// are skipped. Each panel's drawing is translated to its position and clipped
// to its own area and to every ancestor's. The draw* operations work only
// while the toolkit is painting the panel (inside paintBackground and paint,
// or in an Image painted from them); at any other time they do nothing.
//
// Input: the application object (App) sends the cursor and mouse callbacks
// to the deepest visible panel under the cursor, later children first. A
// panel that takes no mouse input (setMouseInputEnabled(false): labels and
// image panels start so) is never that panel: the cursor goes through it to
// its visible children, then to what lies below it. Panels that only show
// something must not catch the mouse from the panels they sit over.
#pragma once

#include "vgui/color.h"
#include "vgui/layout.h"
#include "vgui/mouse_code.h"
#include "vgui/rect.h"
#include "vgui/vgui_api.h"

#include <memory>
#include <vector>

namespace vgui {

class App;
class Font;
class Surface;

class VGUI_API Panel {
public:
    Panel();
    Panel(int x, int y, int wide, int tall);
    virtual ~Panel();
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    // ---- geometry (negative sizes count as 0)
    virtual void setPos(int x, int y);
    void getPos(int &x, int &y) const;
    virtual void setSize(int wide, int tall);
    void getSize(int &wide, int &tall) const;
    int getWide() const { return wide_; }
    int getTall() const { return tall_; }
    void getAbsExtents(int &x0, int &y0, int &x1, int &y1) const;
    void screenToLocal(int &x, int &y) const;
    void localToScreen(int &x, int &y) const;

    // ---- tree
    void setParent(Panel *parent);
    Panel *getParent() const { return parent_; }
    void removeChild(Panel *child);
    int getChildCount() const { return static_cast<int>(children_.size()); }
    Panel *getChild(int index) const; // null when out of range
    // The deepest visible panel of this subtree under the screen point that
    // takes mouse input, or null when there is none (the point is outside
    // this visible panel, or only panels without mouse input are under it).
    Panel *findPanelAt(int screen_x, int screen_y);

    // ---- state
    virtual void setVisible(bool state);
    bool isVisible() const { return visible_; }
    App *getApp() const;
    void setLayout(std::unique_ptr<Layout> layout);
    Layout *getLayout() const { return layout_.get(); }
    void setLayoutRegion(LayoutRegion region) { region_ = region; }
    LayoutRegion getLayoutRegion() const { return region_; }
    void setPaintEnabled(bool state) { paint_enabled_ = state; }
    void setPaintBackgroundEnabled(bool state) { paint_background_enabled_ = state; }
    bool isPaintEnabled() const { return paint_enabled_; }
    bool isPaintBackgroundEnabled() const { return paint_background_enabled_; }
    void setMouseInputEnabled(bool state) { mouse_input_ = state; }
    bool isMouseInputEnabled() const { return mouse_input_; }

    // ---- colours (alpha counts transparency: 0 opaque, 255 invisible)
    virtual void setBgColor(int r, int g, int b, int a);
    virtual void setFgColor(int r, int g, int b, int a);
    void setBgColor(Color color) { setBgColor(color.r(), color.g(), color.b(), color.a()); }
    void setFgColor(Color color) { setFgColor(color.r(), color.g(), color.b(), color.a()); }
    void getBgColor(int &r, int &g, int &b, int &a) const { bg_.getColor(r, g, b, a); }
    void getFgColor(int &r, int &g, int &b, int &a) const { fg_.getColor(r, g, b, a); }
    void getBgColor(Color &color) const { color = bg_; }
    void getFgColor(Color &color) const { color = fg_; }

    // ---- drawing, in local coordinates, while painting
    void drawSetColor(int r, int g, int b, int a);
    void drawFilledRect(int x0, int y0, int x1, int y1);
    void drawOutlinedRect(int x0, int y0, int x1, int y1);
    void drawSetTextFont(Font *font); // null: the scheme's default font
    void drawSetTextColor(int r, int g, int b, int a);
    void drawSetTextPos(int x, int y);
    // Draws at most `length` bytes of `text`, stopping at a zero byte.
    void drawPrintText(const char *text, int length);
    void drawSetTexture(int id);
    void drawTexturedRect(int x0, int y0, int x1, int y1);

    // Paints this panel and its visible subtree onto `surface`.
    void paintTree(Surface &surface);

    // ---- overridable behaviour
    virtual void paintBackground(); // fills the panel with the background colour
    virtual void paint();           // draws nothing
    // Cursor position in screen pixels.
    virtual void internalCursorMoved(int x, int y) {}
    virtual void internalCursorEntered() {}
    virtual void internalCursorExited() {}
    virtual void internalMousePressed(MouseCode code) {}
    virtual void internalMouseReleased(MouseCode code) {}

private:
    void paintTraverse(Surface &surface, Rect parent_clip);
    bool isAncestorOf(const Panel *panel) const;

    Panel *parent_ = nullptr;
    std::vector<Panel *> children_;
    int x_ = 0, y_ = 0, wide_ = 0, tall_ = 0;
    bool visible_ = true;
    bool paint_enabled_ = true;
    bool paint_background_enabled_ = true;
    bool mouse_input_ = true;
    Color bg_{0, 0, 0, 255};
    Color fg_{255, 255, 255, 0};
    std::unique_ptr<Layout> layout_;
    LayoutRegion region_ = LayoutRegion::none;

    // Draw state, meaningful while surface_ is set (during painting).
    Surface *surface_ = nullptr;
    Color draw_color_;
    Color text_color_;
    Font *text_font_ = nullptr;
    int text_x_ = 0, text_y_ = 0;
    int texture_id_ = 0;
};

} // namespace vgui
