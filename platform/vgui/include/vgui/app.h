// app.h - the toolkit's application object: cursor, scheme, textures, input.
//
// One instance per process (getInstance). The host tells it the root of the
// panel tree (setRootPanel) and feeds it the mouse:
//   dispatchCursorMoved(x, y)   screen pixels; the panel under the cursor gets
//                               internalCursorExited / internalCursorEntered
//                               when it changes, then internalCursorMoved;
//   dispatchMousePressed(code), dispatchMouseReleased(code)
//                               go to the panel under the cursor.
//   checkMouseOver()            once per frame: panels appear, move and hide
//                               under a still cursor, so the panel under it
//                               is looked up again and gets exited / entered
//                               when it changed (no moved callback).
// Hidden panels and their subtrees, and panels that take no mouse input, are
// never under the cursor. While a root panel is set, the cursor stays on it
// (the screen): a position past an edge is taken as the edge pixel, so that
// panels subtracting their positions from it, and the pointer drawn at it,
// work with numbers near the screen's whatever the host passed.
//
// The cursor on screen is the override when one is set (setCursorOveride,
// spelled as the toolkit always has), otherwise the scheme's pointer.
#pragma once

#include "vgui/mouse_code.h"
#include "vgui/scheme.h"
#include "vgui/texture_table.h"
#include "vgui/vgui_api.h"

namespace vgui {

class Cursor;
class Panel;

class VGUI_API App {
public:
    static App *getInstance();

    Scheme *getScheme() { return &scheme_; }
    TextureTable &getTextures() { return textures_; }

    void getCursorPos(int &x, int &y) const;
    // Moves the cursor without telling any panel (the host re-centring it);
    // clamped to the root panel like every position.
    void setCursorPos(int x, int y);
    void setCursorOveride(Cursor *cursor);
    Cursor *getCursorOveride() const { return override_; }
    Cursor *getCursor();

    void setRootPanel(Panel *root);
    Panel *getRootPanel() const { return root_; }
    Panel *getMouseOverPanel() const { return mouse_over_; }
    void dispatchCursorMoved(int x, int y);
    void checkMouseOver();
    void dispatchMousePressed(MouseCode code);
    void dispatchMouseReleased(MouseCode code);
    void dispatchMousePressed(int code) { dispatchMousePressed(static_cast<MouseCode>(code)); }
    void dispatchMouseReleased(int code) { dispatchMouseReleased(static_cast<MouseCode>(code)); }

    // Called by a panel's destructor so that no stale pointer is kept.
    void panelDestroyed(Panel *panel);

private:
    App() = default;
    // Finds the panel under the cursor and tells the old and new one when it
    // changed; returns it.
    Panel *updateMouseOver();

    Scheme scheme_;
    TextureTable textures_;
    Cursor *override_ = nullptr;
    Panel *root_ = nullptr;
    Panel *mouse_over_ = nullptr;
    int cursor_x_ = 0, cursor_y_ = 0;
};

} // namespace vgui
