// bitmap_cache.cpp - loading, decoding and caching TGA bitmaps by path.
#include "resources/bitmap_cache.h"

#include "interface/host_calls.h"
#include "resources/load_budget.h"
#include "resources/memory_input_stream.h"

#include <new>

namespace hudkit {

vgui::BitmapTGA *BitmapCache::find(const char *path, uint8_t key) const {
    for (const BitmapCacheEntry &entry : entries_)
        if (entry.present == 1 && entry.key == key && entry.path == path)
            return entry.bitmap;
    return nullptr;
}

// The decoded bitmap, or null when the data is no image the toolkit reads
// (an empty bitmap would load "OK" and draw nothing, hiding the fault).
vgui::BitmapTGA *BitmapCache::decode(const void *data, int length) {
    MemoryInputStream stream(data, length);
    try {
        auto bitmap = std::make_unique<vgui::BitmapTGA>(&stream, true);
        if (!bitmap->isValid())
            return nullptr;
        bitmaps_.push_back(std::move(bitmap));
        return bitmaps_.back().get();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

vgui::BitmapTGA *BitmapCache::LoadTGA(const char *path, uint8_t key) {
    if (!path)
        return nullptr;
    if (vgui::BitmapTGA *cached = find(path, key))
        return cached;
    con_dprintf("HUDKIT: Loading \"%s\"...", path);
    int length = 0;
    void *data = load_file(path, &length);
    if (!data) {
        con_print("Failed\n");
        return nullptr;
    }
    // Checked before decoding: past the level's budget the image is a file
    // that does not load, and it is tried again (and refused) at each call.
    const uint64_t pixels = tga_declared_pixels(data, length);
    if (!fits_pixels(pixels)) {
        free_file(data);
        con_print("Failed\n");
        report_pixels_over(path, pixels);
        return nullptr;
    }
    vgui::BitmapTGA *bitmap = decode(data, length);
    free_file(data);
    if (!bitmap) {
        con_print("Failed\n");
        return nullptr;
    }
    take_pixels(pixels);
    con_print("OK\n");
    BitmapCacheEntry entry;
    entry.bitmap = bitmap;
    entry.path = path;
    entry.present = 1;
    entry.key = key;
    entries_.push_back(entry);
    return bitmap;
}

BitmapCache &bitmap_cache() {
    // Never destroyed: panels hold its bitmaps until the process ends.
    static BitmapCache *cache = new BitmapCache();
    return *cache;
}

vgui::BitmapTGA *LoadTGA(const char *path, uint8_t key) { return bitmap_cache().LoadTGA(path, key); }

} // namespace hudkit
