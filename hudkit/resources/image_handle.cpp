// image_handle.cpp - the texture id behind an image handle.
#include "resources/image_handle.h"

#include "vgui/bitmap_tga.h"

namespace hudkit {

int ImageHandle::textureId() const { return bitmap_ ? bitmap_->getTextureId() : 0; }

} // namespace hudkit
