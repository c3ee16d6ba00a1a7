// image.cpp - image placement and drawing through the painting panel.
#include "vgui/image.h"

#include "vgui/panel.h"

#include <algorithm>

namespace vgui {

// Keeps an image's position and size and passes its draw calls on to the panel that is painting
// it. doPaint sets panel_ for the length of one paint call, and the draw methods do nothing while
// it is null. Rectangles and text positions are shifted by the image's position on the way, so
// paint code can count from the image's own top-left corner.
void Image::setPos(int x, int y) {
    x_ = x;
    y_ = y;
}

void Image::getPos(int &x, int &y) const {
    x = x_;
    y = y_;
}

void Image::setSize(int wide, int tall) {
    wide_ = std::max(wide, 0);
    tall_ = std::max(tall, 0);
}

void Image::getSize(int &wide, int &tall) const {
    wide = wide_;
    tall = tall_;
}

void Image::doPaint(Panel *panel) {
    if (!panel)
        return;
    panel_ = panel;
    paint(panel);
    panel_ = nullptr;
}

void Image::drawSetColor(Color color) {
    if (panel_)
        panel_->drawSetColor(color.r(), color.g(), color.b(), color.a());
}

void Image::drawFilledRect(int x0, int y0, int x1, int y1) {
    // With the image at (10, 5), a rectangle 0, 0, 20, 8 reaches the panel as 10, 5, 30, 13.
    if (panel_)
        panel_->drawFilledRect(x0 + x_, y0 + y_, x1 + x_, y1 + y_);
}

void Image::drawSetTextFont(Font *font) {
    if (panel_)
        panel_->drawSetTextFont(font);
}

void Image::drawSetTextColor(Color color) {
    if (panel_)
        panel_->drawSetTextColor(color.r(), color.g(), color.b(), color.a());
}

void Image::drawSetTextPos(int x, int y) {
    if (panel_)
        panel_->drawSetTextPos(x + x_, y + y_);
}

// No shift is needed here, because drawSetTextPos has already put the image's position into the
// panel's text position.
void Image::drawPrintText(const char *text, int length) {
    if (panel_)
        panel_->drawPrintText(text, length);
}

void Image::drawSetTexture(int id) {
    if (panel_)
        panel_->drawSetTexture(id);
}

void Image::drawTexturedRect(int x0, int y0, int x1, int y1) {
    if (panel_)
        panel_->drawTexturedRect(x0 + x_, y0 + y_, x1 + x_, y1 + y_);
}

} // namespace vgui
