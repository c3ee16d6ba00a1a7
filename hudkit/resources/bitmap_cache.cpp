// bitmap_cache.cpp - loading, decoding and caching TGA bitmaps by path.
#include "resources/bitmap_cache.h"

#include "interface/host_calls.h"
#include "resources/load_budget.h"
#include "resources/memory_input_stream.h"

#include <new>

namespace hudkit {

namespace {

// FNV-1a over the file: a reload only asks whether the bytes are the ones
// it decoded, never what they hold.
uint64_t file_digest(const void *data, size_t length) {
    constexpr uint64_t offset_basis = 14695981039346656037ull;
    constexpr uint64_t prime = 1099511628211ull;
    uint64_t digest = offset_basis;
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < length; ++i)
        digest = (digest ^ bytes[i]) * prime;
    return digest;
}

size_t block_length(const void *data, int length) { return data && length > 0 ? static_cast<size_t>(length) : 0; }

} // namespace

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
    entry.length = block_length(data, length);
    entry.digest = file_digest(data, entry.length);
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
        const size_t size = block_length(data, length);
        const uint64_t digest = file_digest(data, size);
        if (data && size == entry.length && digest == entry.digest) {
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
            entry.length = size;
            entry.digest = digest;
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
