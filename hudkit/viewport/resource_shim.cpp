// resource_shim.cpp - PENDING MERGE: see resource_shim.h.
#include "viewport/resource_shim.h"

namespace hudkit {

vgui::Font *getFont(int) { return nullptr; }
void RebuildFonts() {}
int ImageHandle::textureId() const { return 0; }
ImageHandle *LoadImage(const char *) { return nullptr; }

} // namespace hudkit
