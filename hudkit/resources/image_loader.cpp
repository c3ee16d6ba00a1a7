// image_loader.cpp - image files by name, their holders and handles.
#include "resources/image_loader.h"

#include "interface/host_calls.h"

#include <algorithm>
#include <cstdio>

namespace hudkit {

namespace {

// The toolkit's alpha counts transparency: 255 is invisible.
constexpr int invisible = 255;

} // namespace

void ImageLoader::hold(vgui::BitmapTGA *bitmap) {
    vgui::Panel *root = get_root_panel();
    auto it = std::find_if(holders_.begin(), holders_.end(),
                           [bitmap](const auto &holder) { return holder->getImage() == bitmap; });
    vgui::ImagePanel *holder = it != holders_.end() ? it->get() : nullptr;
    if (!holder) {
        holders_.push_back(std::make_unique<vgui::ImagePanel>(bitmap));
        holder = holders_.back().get();
        holder->setBgColor(0, 0, 0, invisible);
        holder->setFgColor(0, 0, 0, invisible);
    }
    if (holder->getParent() != root)
        holder->setParent(root);
}

ImageHandle *ImageLoader::LoadImage(const char *name) {
    if (!name)
        return nullptr;
    char path[image_path_size];
    std::snprintf(path, sizeof path, "gfx/vgui/%s.tga", name);
    vgui::BitmapTGA *bitmap = cache_.LoadTGA(path, 1);
    if (!bitmap)
        return nullptr;
    bitmap->setColor(vgui::Color(0, 0, 0, invisible));
    hold(bitmap);
    return handleFor(bitmap);
}

void ImageLoader::ReloadImages() {
    for (const BitmapSwap &swap : cache_.ReloadChanged()) {
        swap.after->setColor(vgui::Color(0, 0, 0, invisible));
        for (const auto &holder : holders_)
            if (holder->getImage() == swap.before)
                holder->setImage(swap.after);
        for (const auto &handle : handles_)
            if (handle->bitmap() == swap.before)
                handle->setBitmap(swap.after);
    }
}

// One handle per bitmap, shared by every panel that loads it: panels come
// and go (a message box per message), handles never do, so a handle per
// load would grow without end.
ImageHandle *ImageLoader::handleFor(vgui::BitmapTGA *bitmap) {
    for (const auto &handle : handles_)
        if (handle->bitmap() == bitmap)
            return handle.get();
    handles_.push_back(std::make_unique<ImageHandle>(bitmap));
    return handles_.back().get();
}

ImageLoader &image_loader() {
    // Never destroyed: its holders are children of the host's root panel.
    static ImageLoader *loader = new ImageLoader(bitmap_cache());
    return *loader;
}

ImageHandle *LoadImage(const char *name) { return image_loader().LoadImage(name); }

} // namespace hudkit
