// bitmap.cpp - pixels, their texture id and their painting.
#include "vgui/bitmap.h"

#include "vgui/app.h"

namespace vgui {

Bitmap::~Bitmap() {
    if (texture_id_)
        App::getInstance()->getTextures().remove(texture_id_);
}

void Bitmap::setPixels(RgbaImage pixels) {
    setSize(pixels.width, pixels.height);
    pixels_ = std::make_shared<const RgbaImage>(std::move(pixels));
    if (texture_id_) {
        // Drawing code may hold the old id; a fresh id is assigned at the next paint.
        App::getInstance()->getTextures().remove(texture_id_);
        texture_id_ = 0;
    }
}

void Bitmap::getRGBA(int x, int y, int &r, int &g, int &b, int &a) const {
    r = g = b = a = 0;
    if (x < 0 || y < 0 || x >= pixels_->width || y >= pixels_->height)
        return;
    const uint8_t *px = pixels_->at(x, y);
    r = px[0];
    g = px[1];
    b = px[2];
    a = 255 - px[3];
}

void Bitmap::paint(Panel *panel) {
    if (!texture_id_)
        texture_id_ = App::getInstance()->getTextures().add(pixels_);
    int wide, tall;
    getSize(wide, tall);
    drawSetColor(color_);
    drawSetTexture(texture_id_);
    drawTexturedRect(0, 0, wide, tall);
}

} // namespace vgui
