// image_panel.cpp - a panel showing an image.
#include "vgui/image_panel.h"

#include "vgui/image.h"

namespace vgui {

// Takes the size of its image and paints by handing itself to the image's doPaint. A null image
// leaves the size alone and paints nothing.
ImagePanel::ImagePanel(Image *image) {
    setMouseInputEnabled(false);
    setImage(image);
}

void ImagePanel::setImage(Image *image) {
    image_ = image;
    if (!image)
        return;
    int wide, tall;
    // The size is read once, so resizing the image later does not resize the panel.
    image->getSize(wide, tall);
    setSize(wide, tall);
}

void ImagePanel::paint() {
    if (image_)
        image_->doPaint(this);
}

} // namespace vgui
