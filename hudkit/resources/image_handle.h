// image_handle.h - what panels keep of a loaded image: the bitmap, through
// which they draw it as a texture.
//
// Drawing, inside a panel's paint or paintBackground:
//   drawSetTexture(handle->textureId()); drawTexturedRect(x0, y0, x1, y1);
// The id is 0 (nothing drawn) until the toolkit has painted the bitmap once;
// LoadImage's holder panel makes sure that happens with the first frame.
#pragma once

namespace vgui {
class BitmapTGA;
}

namespace hudkit {

class ImageHandle {
public:
    explicit ImageHandle(vgui::BitmapTGA *bitmap) : bitmap_(bitmap) {}

    vgui::BitmapTGA *bitmap() const { return bitmap_; }
    // A reload's new bitmap for the same file: panels holding the handle
    // draw it from their next paint on.
    void setBitmap(vgui::BitmapTGA *bitmap) { bitmap_ = bitmap; }
    // The bitmap's texture id in the toolkit; 0 without a bitmap.
    int textureId() const;

private:
    vgui::BitmapTGA *bitmap_;
};

} // namespace hudkit
