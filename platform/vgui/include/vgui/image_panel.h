// image_panel.h - a panel that paints one image at the image's position.
//
// The image is not owned and must outlive the panel (or be replaced first).
// Setting an image gives the panel the image's size. An image panel takes no
// mouse input: pictures must not catch the cursor from what they sit over.
#pragma once

#include "vgui/panel.h"
#include "vgui/vgui_api.h"

namespace vgui {

class Image;

class VGUI_API ImagePanel : public Panel {
public:
    explicit ImagePanel(Image *image);
    void setImage(Image *image);
    Image *getImage() const { return image_; }

protected:
    void paint() override;

private:
    Image *image_ = nullptr;
};

} // namespace vgui
