// app.cpp - the application object and mouse dispatch.
#include "vgui/app.h"

#include "vgui/panel.h"

#include <algorithm>

namespace vgui {

// Keeps the cursor position, the root panel and the panel under the mouse, and turns host mouse
// events into panel callbacks. A move stores the position first, then updates the hover panel,
// then reports the move to it. Presses and releases search the tree at the stored position, so the
// host must send the move before the click.
App *App::getInstance() {
    // Never destroyed: panels that outlive static destruction may still ask.
    static App *instance = new App();
    return instance;
}

void App::getCursorPos(int &x, int &y) const {
    x = cursor_x_;
    y = cursor_y_;
}

void App::setCursorPos(int x, int y) {
    cursor_x_ = x;
    cursor_y_ = y;
    if (!root_)
        return;
    // In 64 bits: the far edge minus one must not wrap, even for an empty
    // root at the end of the int range.
    int x0, y0, x1, y1;
    root_->getAbsExtents(x0, y0, x1, y1);
    auto clamp = [](int v, int lo, int hi) {
        return static_cast<int>(std::clamp<long long>(v, lo, std::max<long long>(lo, static_cast<long long>(hi) - 1)));
    };
    cursor_x_ = clamp(x, x0, x1);
    cursor_y_ = clamp(y, y0, y1);
}

void App::setCursorOveride(Cursor *cursor) { override_ = cursor; }

Cursor *App::getCursor() {
    return override_ ? override_ : scheme_.getCursor(Scheme::SchemeCursor::arrow);
}

void App::setRootPanel(Panel *root) {
    root_ = root;
    // The old hover panel gets no exited call; the next move or check enters afresh.
    mouse_over_ = nullptr;
}

Panel *App::updateMouseOver() {
    Panel *under = root_ ? root_->findPanelAt(cursor_x_, cursor_y_) : nullptr;
    if (under != mouse_over_) {
        // mouse_over_ changes before the handlers run, so a panel destroyed inside one is cleared
        // by panelDestroyed.
        Panel *left = mouse_over_;
        mouse_over_ = under;
        if (left)
            left->internalCursorExited();
        // The exited handler may have destroyed `under` (which clears it).
        if (under && mouse_over_ == under)
            under->internalCursorEntered();
    }
    // Not `under`, which a handler may have destroyed.
    return mouse_over_;
}

void App::dispatchCursorMoved(int x, int y) {
    setCursorPos(x, y);
    if (Panel *under = updateMouseOver())
        under->internalCursorMoved(cursor_x_, cursor_y_);
}

void App::checkMouseOver() { updateMouseOver(); }

void App::dispatchMousePressed(MouseCode code) {
    if (Panel *under = root_ ? root_->findPanelAt(cursor_x_, cursor_y_) : nullptr)
        under->internalMousePressed(code);
}

void App::dispatchMouseReleased(MouseCode code) {
    if (Panel *under = root_ ? root_->findPanelAt(cursor_x_, cursor_y_) : nullptr)
        under->internalMouseReleased(code);
}

void App::panelDestroyed(Panel *panel) {
    if (root_ == panel)
        root_ = nullptr;
    if (mouse_over_ == panel)
        mouse_over_ = nullptr;
}

} // namespace vgui
