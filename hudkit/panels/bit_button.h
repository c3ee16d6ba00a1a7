// bit_button.h - CHudkit_BitButton: a button with a picture under its
// caption. The picture takes the theme's primary text colour; a missing
// picture leaves the button without one.
#pragma once

#include "panels/button.h"

namespace hudkit {

class ImageHandle;

class CHudkit_BitButton : public CHudkit_Button {
public:
    CHudkit_BitButton(const char *image_name, const char *text, int mode, int x, int y, int wide, int tall);

    void paintBackground() override;
    // Loads "gfx/vgui/<name>.tga"; an empty name leaves no picture.
    virtual void setImage(const char *name);

protected:
    ImageHandle *image_ = nullptr;
};

} // namespace hudkit
