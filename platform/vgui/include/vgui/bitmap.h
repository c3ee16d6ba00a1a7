// bitmap.h - an image of pixels, drawn as a texture.
//
// The texture id is 0 until the bitmap is painted for the first time; that
// first paint registers the pixels with the application's texture table, and
// from then on any panel may draw them with drawSetTexture(getTextureId()).
// Painting modulates the pixels with the image colour (setColor): white and
// opaque shows them as they are, alpha 255 makes them invisible.
#pragma once

#include "vgui/image.h"
#include "vgui/rgba_image.h"
#include "vgui/vgui_api.h"

#include <memory>

namespace vgui {

class VGUI_API Bitmap : public Image {
public:
    Bitmap() = default;
    ~Bitmap() override;

    int getTextureId() const { return texture_id_; }
    // A pixel with alpha in the toolkit's convention (0 opaque); all 0 when
    // (x, y) is outside the bitmap.
    void getRGBA(int x, int y, int &r, int &g, int &b, int &a) const;

protected:
    void paint(Panel *panel) override;
    // Replaces the pixels (opacity form); the size follows them.
    void setPixels(RgbaImage pixels);

private:
    std::shared_ptr<const RgbaImage> pixels_ = std::make_shared<RgbaImage>();
    int texture_id_ = 0;
};

} // namespace vgui
