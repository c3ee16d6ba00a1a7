// resource_shim.h - PENDING MERGE: stand-ins for the resource layer (fonts and
// images) that is being written beside this code.
// Each declaration carries the name and meaning the resource layer gives it;
// the merge deletes this file and points the includes at the real headers.
#pragma once

namespace vgui {
class Font;
class BitmapTGA;
} // namespace vgui

namespace hudkit {

// The font list, built again at every reset.
void RebuildFonts();
// Font by list index; a bad index gives the default font.
vgui::Font *getFont(int index);

// An image a panel draws as a texture.
class ImageHandle {
public:
    int textureId() const;
};
// "gfx/vgui/<name>.tga", or null when it cannot be read.
ImageHandle *LoadImage(const char *name);

} // namespace hudkit
