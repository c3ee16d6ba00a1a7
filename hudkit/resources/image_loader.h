// image_loader.h - LoadImage: the entry point panels load pictures through.
//
// LoadImage("checkbox") reads "gfx/vgui/checkbox.tga" through the bitmap
// cache (bitmap_cache.h) and returns the bitmap's handle, or null when the
// file is missing or undecodable (callers then draw no image). Every load
// of the same image gives the same handle: panels share it and never
// delete it.
//
// The toolkit assigns a bitmap its texture id only when it paints it, so
// each cached bitmap gets one holder: an image panel on the host's root panel
// whose colours (and the bitmap's) are fully transparent. Painting the root
// paints the holder invisibly and gives the bitmap its id. Loading the same
// image again adds no second holder; a holder whose root panel was replaced
// moves to the current one. Holders take no mouse input (vgui::ImagePanel),
// so they never catch the cursor from the viewport they sit over.
//
// Handles and holders are never destroyed while the loader lives; the
// library's loader (image_loader()) lives until the process ends.
#pragma once

#include "resources/bitmap_cache.h"
#include "resources/image_handle.h"

#include "vgui/image_panel.h"

#include <memory>
#include <vector>

namespace hudkit {

// Room for "gfx/vgui/<name>.tga": longer results are cut to 259 characters.
inline constexpr int image_path_size = 260;

class ImageLoader {
public:
    explicit ImageLoader(BitmapCache &cache) : cache_(cache) {}
    ImageLoader(const ImageLoader &) = delete;
    ImageLoader &operator=(const ImageLoader &) = delete;

    ImageHandle *LoadImage(const char *name);
    // The cached image files read again (BitmapCache::ReloadChanged); the
    // handles and holders of a replaced bitmap take the new one, so every
    // panel draws the new picture from its next paint on.
    void ReloadImages();
    int holderCount() const { return static_cast<int>(holders_.size()); }
    int handleCount() const { return static_cast<int>(handles_.size()); }

private:
    void hold(vgui::BitmapTGA *bitmap);
    ImageHandle *handleFor(vgui::BitmapTGA *bitmap);

    BitmapCache &cache_;
    std::vector<std::unique_ptr<vgui::ImagePanel>> holders_;
    std::vector<std::unique_ptr<ImageHandle>> handles_;
};

// The library's one loader (over bitmap_cache()), never destroyed.
ImageLoader &image_loader();
// image_loader().LoadImage(name).
ImageHandle *LoadImage(const char *name);

} // namespace hudkit
