// bitmap_cache.cpp - loading, decoding and caching TGA bitmaps by path.
#include "resources/bitmap_cache.h"

#include "interface/host_calls.h"
#include "resources/load_budget.h"
#include "resources/memory_input_stream.h"

#include <algorithm>
#include <new>
#include <string_view>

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

vgui::BitmapTGA *BitmapCache::decode_within_budget(const char *path, const void *data, int length) {
    // Checked before decoding: past the level's budget the image is a file
    // that does not load, and it is tried again (and refused) at each call.
    const uint64_t pixels = tga_declared_pixels(data, length);
    if (!fits_pixels(pixels)) {
        con_print("Failed\n");
        report_pixels_over(path, pixels);
        return nullptr;
    }
    vgui::BitmapTGA *bitmap = decode(data, length);
    if (!bitmap) {
        con_print("Failed\n");
        return nullptr;
    }
    take_pixels(pixels);
    con_print("OK\n");
    return bitmap;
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
    vgui::BitmapTGA *bitmap = decode_within_budget(path, data, length);
    BitmapCacheEntry entry;
    if (bitmap)
        entry.bytes.assign(static_cast<const char *>(data), static_cast<size_t>(std::max(length, 0)));
    free_file(data);
    if (!bitmap)
        return nullptr;
    entry.bitmap = bitmap;
    entry.path = path;
    entry.present = 1;
    entry.key = key;
    entries_.push_back(std::move(entry));
    return bitmap;
}

std::vector<BitmapSwap> BitmapCache::ReloadChanged() {
    std::vector<BitmapSwap> swaps;
    for (BitmapCacheEntry &entry : entries_) {
        int length = 0;
        void *data = load_file(entry.path.c_str(), &length);
        const std::string_view bytes(static_cast<const char *>(data), data ? static_cast<size_t>(std::max(length, 0)) : 0);
        if (data && bytes == entry.bytes) {
            free_file(data);
            continue;
        }
        con_dprintf("HUDKIT: Reloading \"%s\"...", entry.path.c_str());
        vgui::BitmapTGA *bitmap = nullptr;
        if (!data)
            con_print("Failed\n");
        else
            bitmap = decode_within_budget(entry.path.c_str(), data, length);
        if (bitmap) {
            entry.bytes.assign(bytes);
            swaps.push_back({entry.bitmap, bitmap});
            entry.bitmap = bitmap;
        } else {
            con_printf("HUDKIT: \"%s\" keeps the picture it had\n", entry.path.c_str());
        }
        if (data)
            free_file(data);
    }
    return swaps;
}

BitmapCache &bitmap_cache() {
    // Never destroyed: panels hold its bitmaps until the process ends.
    static BitmapCache *cache = new BitmapCache();
    return *cache;
}

vgui::BitmapTGA *LoadTGA(const char *path, uint8_t key) { return bitmap_cache().LoadTGA(path, key); }

} // namespace hudkit
