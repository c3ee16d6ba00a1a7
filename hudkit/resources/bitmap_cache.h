// bitmap_cache.h - TGA files decoded into toolkit bitmaps, each file once.
//
// LoadTGA looks the path up in the cache first (nothing is printed for a
// hit); otherwise it prints the load line "HUDKIT: Loading \"<path>\"...",
// reads the file through the host, decodes it with vgui::BitmapTGA from a
// MemoryInputStream, releases the file and caches the bitmap. A file that
// cannot be read, or whose data is not a TGA image the toolkit decodes, ends
// the line with "Failed\n" and gives null; nothing is cached, so the next
// call tries again.
//
// Entries are never removed and bitmaps never destroyed while the cache
// lives; the library's cache (bitmap_cache()) lives until the process ends.
#pragma once

#include "vgui/bitmap_tga.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hudkit {

// An entry keeps the whole path it was loaded by and is found only by that
// path: a path cut for storage would never compare equal to the one asked
// for again (each load adding an entry), or would match a different file
// that shares its beginning.
struct BitmapCacheEntry {
    vgui::BitmapTGA *bitmap = nullptr;
    std::string path;
    uint8_t present = 0; // always 1 for a stored entry
    uint8_t key = 0;     // LoadTGA's second argument
    // What the decoded file held, so that a reload knows whether it changed
    // without keeping a copy of every picture's file.
    uint64_t digest = 0;
    size_t length = 0;
};

// A cached bitmap a reload replaced: whoever showed `before` shows `after`.
struct BitmapSwap {
    vgui::BitmapTGA *before;
    vgui::BitmapTGA *after;
};

class BitmapCache {
public:
    BitmapCache() = default;
    BitmapCache(const BitmapCache &) = delete;
    BitmapCache &operator=(const BitmapCache &) = delete;

    vgui::BitmapTGA *LoadTGA(const char *path, uint8_t key);
    const std::vector<BitmapCacheEntry> &entries() const { return entries_; }

    // Every cached file read again, as a reload of the UI's data asks: one
    // whose bytes are the same stays silently; one that changed and decodes
    // replaces its entry's bitmap, with a "Reloading" line; one that is gone,
    // past the budget or undecodable keeps the bitmap it had (a half-written
    // file never blanks a picture). The replaced bitmaps stay alive.
    std::vector<BitmapSwap> ReloadChanged();

private:
    vgui::BitmapTGA *find(const char *path, uint8_t key) const;
    vgui::BitmapTGA *decode(const void *data, int length);
    // The decoded bitmap of a file that passed the budget, or null after its
    // "Failed" and the line that says why.
    vgui::BitmapTGA *decode_within_budget(const char *path, const void *data, int length);

    std::vector<BitmapCacheEntry> entries_; // in load order
    std::vector<std::unique_ptr<vgui::BitmapTGA>> bitmaps_;
};

// The library's one cache, never destroyed.
BitmapCache &bitmap_cache();
// bitmap_cache().LoadTGA(path, key).
vgui::BitmapTGA *LoadTGA(const char *path, uint8_t key);

} // namespace hudkit
