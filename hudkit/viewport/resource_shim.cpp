// resource_shim.cpp - PENDING MERGE: see resource_shim.h.
#include "viewport/resource_shim.h"

namespace hudkit {

namespace {
void put(int (&c)[4], int &r, int &g, int &b, int &a) {
    r = c[0];
    g = c[1];
    b = c[2];
    a = c[3];
}
int background[2][4] = {{0, 0, 0, 160}, {128, 64, 0, 120}};
int border[2][4] = {{255, 160, 0, 128}, {255, 255, 255, 64}};
int primary[2][4] = {{255, 160, 0, 100}, {255, 255, 255, 50}};
int warning[2][4] = {{255, 0, 0, 100}, {255, 0, 0, 50}};
const Theme built_in;
} // namespace

void Theme::getBackgroundColor(bool alt, int &r, int &g, int &b, int &a) const { put(background[alt], r, g, b, a); }
void Theme::getBorderColor(bool alt, int &r, int &g, int &b, int &a) const { put(border[alt], r, g, b, a); }
void Theme::getPrimaryFontColor(bool alt, int &r, int &g, int &b, int &a) const { put(primary[alt], r, g, b, a); }
void Theme::getWarningColor(bool alt, int &r, int &g, int &b, int &a) const { put(warning[alt], r, g, b, a); }

const Theme &current_theme() { return built_in; }
vgui::Font *getFont(int) { return nullptr; }
void LoadThemes() {}
void SetCurrentTheme(int) {}
void SetCurrentTheme(const char *) {}
void RebuildFonts() {}
const char *lookup(const char *key) { return key ? key : ""; }
int ImageHandle::textureId() const { return 0; }
ImageHandle *LoadImage(const char *) { return nullptr; }

} // namespace hudkit
