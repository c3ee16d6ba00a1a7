// texture_table.h - the pixels behind texture ids.
//
// Ids start at 1 and are never reused, so a stale id finds nothing instead of
// another image; 0 never names a texture.
#pragma once

#include "vgui/rgba_image.h"
#include "vgui/vgui_api.h"

#include <map>
#include <memory>

namespace vgui {

class VGUI_API TextureTable {
public:
    int add(std::shared_ptr<const RgbaImage> pixels);
    void remove(int id);
    const RgbaImage *find(int id) const; // null for an unknown id

private:
    std::map<int, std::shared_ptr<const RgbaImage>> textures_;
    int next_id_ = 1;
};

} // namespace vgui
