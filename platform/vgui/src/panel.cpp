// panel.cpp - panel tree, geometry, painting traversal and draw forwarding.
#include "vgui/panel.h"

#include "vgui/app.h"
#include "vgui/surface.h"

#include <algorithm>
#include <cstring>

namespace vgui {

namespace {

// A clip beyond any screen: the root of a paint is clipped only by itself.
constexpr int unbounded = 1 << 30;

// Sets the panel's surface for the length of one paint and clears it after,
// so draw calls made outside painting find no surface and do nothing.
class PaintScope {
public:
    PaintScope(Surface *&slot, Surface &surface) : slot_(slot) { slot_ = &surface; }
    ~PaintScope() { slot_ = nullptr; }
    // A copy's destructor would clear the slot while the first scope was still painting.
    PaintScope(const PaintScope &) = delete;
    PaintScope &operator=(const PaintScope &) = delete;

private:
    Surface *&slot_;
};

} // namespace

Panel::Panel() = default;

Panel::Panel(int x, int y, int wide, int tall) {
    setPos(x, y);
    setSize(wide, tall);
}

// Children are detached, not deleted: they live on as roots. Leaving the parent first takes this
// panel out of the list that painting and hit testing walk.
Panel::~Panel() {
    setParent(nullptr);
    for (Panel *child : children_)
        child->parent_ = nullptr;
    App::getInstance()->panelDestroyed(this);
}

void Panel::setPos(int x, int y) {
    x_ = x;
    y_ = y;
}

void Panel::getPos(int &x, int &y) const {
    x = x_;
    y = y_;
}

void Panel::setSize(int wide, int tall) {
    wide_ = std::max(wide, 0);
    tall_ = std::max(tall, 0);
}

void Panel::getSize(int &wide, int &tall) const {
    wide = wide_;
    tall = tall_;
}

// The extents are in screen coordinates and are not cut to the ancestors; x1 and y1 lie one past
// the last pixel.
void Panel::getAbsExtents(int &x0, int &y0, int &x1, int &y1) const {
    x0 = 0;
    y0 = 0;
    localToScreen(x0, y0);
    x1 = x0 + wide_;
    y1 = y0 + tall_;
}

// Adds the positions of this panel and its ancestors. For a panel at (5, 5) in a root at (100,
// 50), local (2, 3) becomes (107, 58).
void Panel::localToScreen(int &x, int &y) const {
    for (const Panel *p = this; p; p = p->parent_) {
        x += p->x_;
        y += p->y_;
    }
}

void Panel::screenToLocal(int &x, int &y) const {
    for (const Panel *p = this; p; p = p->parent_) {
        x -= p->x_;
        y -= p->y_;
    }
}

// A panel counts as its own ancestor, which is how setParent also refuses to make a panel its own
// parent. Null gives false.
bool Panel::isAncestorOf(const Panel *panel) const {
    for (const Panel *p = panel; p; p = p->parent_)
        if (p == this)
            return true;
    return false;
}

// The cycle test comes before the old parent is left, so a refused call changes nothing. A new
// child goes to the end of the list, which puts it on top: it is painted last and hit first.
void Panel::setParent(Panel *parent) {
    if (parent == parent_)
        return;
    if (parent && isAncestorOf(parent))
        return; // would make a cycle
    if (parent_)
        parent_->removeChild(this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
}

void Panel::removeChild(Panel *child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    children_.erase(it);
    child->parent_ = nullptr;
}

Panel *Panel::getChild(int index) const {
    if (index < 0 || index >= getChildCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes screen coordinates and converts them at each level. A point outside a panel rules out its
// whole subtree, so a child's overhanging part, which painting clips away, cannot be hit either.
Panel *Panel::findPanelAt(int screen_x, int screen_y) {
    int x = screen_x, y = screen_y;
    screenToLocal(x, y);
    if (!visible_ || !Rect{0, 0, wide_, tall_}.contains(x, y))
        return nullptr;
    // Children are tried from last to first, the reverse of painting, so the topmost one wins.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (Panel *hit = (*it)->findPanelAt(screen_x, screen_y))
            return hit;
    // Turning mouse input off hides only this panel; its children have been tried by now and can
    // still be hit.
    return mouse_input_ ? this : nullptr;
}

void Panel::setVisible(bool state) { visible_ = state; }

App *Panel::getApp() const { return App::getInstance(); }

void Panel::setLayout(std::unique_ptr<Layout> layout) { layout_ = std::move(layout); }

void Panel::setBgColor(int r, int g, int b, int a) { bg_.setColor(r, g, b, a); }

void Panel::setFgColor(int r, int g, int b, int a) { fg_.setColor(r, g, b, a); }

void Panel::paintBackground() {
    drawSetColor(bg_.r(), bg_.g(), bg_.b(), bg_.a());
    drawFilledRect(0, 0, wide_, tall_);
}

void Panel::paint() {}

void Panel::paintTree(Surface &surface) {
    Rect everywhere{-unbounded, -unbounded, unbounded, unbounded};
    if (parent_) {
        // Painting a subtree: still clip by the ancestors, as a full paint would.
        int x0, y0, x1, y1;
        for (const Panel *p = parent_; p; p = p->parent_) {
            p->getAbsExtents(x0, y0, x1, y1);
            // Starting from the parent is enough, since paintTraverse cuts by this panel's own
            // extents.
            everywhere = everywhere.intersect({x0, y0, x1, y1});
        }
    }
    paintTraverse(surface, everywhere);
}

void Panel::paintTraverse(Surface &surface, Rect parent_clip) {
    if (!visible_)
        return;
    // Layout runs before the extents are read, because it may move or resize this panel or its
    // children. Hidden panels have returned by now and are not laid out.
    if (layout_)
        layout_->performLayout(*this);
    int x0, y0, x1, y1;
    getAbsExtents(x0, y0, x1, y1);
    // The clip can only shrink on the way down, so a descendant never draws outside an ancestor.
    Rect clip = parent_clip.intersect({x0, y0, x1, y1});
    {
        // The scope closes before the children are painted, so a panel has a surface only during
        // its own drawing.
        PaintScope scope(surface_, surface);
        // Gives the surface this panel's origin and clip, so it must come before the panel's draw
        // calls, which use local coordinates.
        surface.beginPanel(this, x0, y0, clip);
        if (paint_background_enabled_)
            paintBackground();
        if (paint_enabled_)
            paint();
    }
    // A child may remove itself while painting; walk a snapshot.
    std::vector<Panel *> children = children_;
    // The parent test skips children that have left since the snapshot; children added meanwhile
    // wait for the next paint.
    for (Panel *child : children)
        if (child->parent_ == this)
            child->paintTraverse(surface, clip);
}

// Colours, font, text position and texture id are stored even without a surface, and stay set from
// one paint to the next until changed.
void Panel::drawSetColor(int r, int g, int b, int a) { draw_color_.setColor(r, g, b, a); }

void Panel::drawFilledRect(int x0, int y0, int x1, int y1) {
    if (surface_)
        surface_->fillRect({x0, y0, x1, y1}, draw_color_);
}

void Panel::drawOutlinedRect(int x0, int y0, int x1, int y1) {
    if (surface_)
        surface_->outlineRect({x0, y0, x1, y1}, draw_color_);
}

void Panel::drawSetTextFont(Font *font) { text_font_ = font; }

void Panel::drawSetTextColor(int r, int g, int b, int a) { text_color_.setColor(r, g, b, a); }

void Panel::drawSetTextPos(int x, int y) {
    text_x_ = x;
    text_y_ = y;
}

void Panel::drawPrintText(const char *text, int length) {
    if (!surface_ || !text || length <= 0)
        return;
    // Stops at a terminator or after length bytes, whichever comes first, so the text need not be
    // terminated within length.
    size_t n = strnlen(text, static_cast<size_t>(length));
    // Without a font of its own the panel uses the scheme's default, looked up at each call.
    Font *font = text_font_ ? text_font_ : getApp()->getScheme()->getFont();
    surface_->drawText(*font, text_x_, text_y_, std::string_view(text, n), text_color_);
}

void Panel::drawSetTexture(int id) { texture_id_ = id; }

void Panel::drawTexturedRect(int x0, int y0, int x1, int y1) {
    if (!surface_)
        return;
    // The id is looked up at each draw, not when it is set, so pixels stored under it in between
    // are the ones used.
    const RgbaImage *pixels = getApp()->getTextures().find(texture_id_);
    surface_->drawTexturedRect({x0, y0, x1, y1}, texture_id_, pixels, draw_color_);
}

} // namespace vgui
