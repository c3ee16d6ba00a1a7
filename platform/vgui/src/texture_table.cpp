// texture_table.cpp - texture id bookkeeping.
#include "vgui/texture_table.h"

namespace vgui {

int TextureTable::add(std::shared_ptr<const RgbaImage> pixels) {
    // The counter only moves forward, also after remove, so an id held by a caller never comes to
    // mean another image.
    int id = next_id_++;
    textures_[id] = std::move(pixels);
    return id;
}

void TextureTable::remove(int id) { textures_.erase(id); }

const RgbaImage *TextureTable::find(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.get();
}

} // namespace vgui
