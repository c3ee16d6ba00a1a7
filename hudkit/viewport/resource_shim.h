// resource_shim.h - PENDING MERGE: stand-ins for the resource layer (themes,
// fonts, string packages, images) that is being written beside this code.
// Each declaration carries the name and meaning the resource layer gives it;
// the merge deletes this file and points the includes at the real headers.
#pragma once

namespace vgui {
class Font;
class BitmapTGA;
} // namespace vgui

namespace hudkit {

// A theme's colours in the stored form (alpha counts transparency).
class Theme {
public:
    void getBackgroundColor(bool alt, int &r, int &g, int &b, int &a) const;
    void getBorderColor(bool alt, int &r, int &g, int &b, int &a) const;
    void getPrimaryFontColor(bool alt, int &r, int &g, int &b, int &a) const;
    void getWarningColor(bool alt, int &r, int &g, int &b, int &a) const;
};

// The theme all panels colour themselves from.
const Theme &current_theme();
// The theme list: the default theme is element 0, the file's themes follow.
void LoadThemes();
void SetCurrentTheme(int index);
void SetCurrentTheme(const char *name);
// The font list, built again at every reset.
void RebuildFonts();
// Font by list index; a bad index gives the default font.
vgui::Font *getFont(int index);
// Text of `key` in the "GameUI" package, or the key itself.
const char *lookup(const char *key);

// An image a panel draws as a texture.
class ImageHandle {
public:
    int textureId() const;
};
// "gfx/vgui/<name>.tga", or null when it cannot be read.
ImageHandle *LoadImage(const char *name);

} // namespace hudkit
