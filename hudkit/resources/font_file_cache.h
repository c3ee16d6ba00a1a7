// font_file_cache.h - one font object per font file.
//
// Font files stay loaded for the life of their font, and fonts are never
// destroyed (labels keep the pointers they were given), yet every `init`
// rebuilds the font list. Without sharing, each level load would keep
// another copy of every file and another decoded font. So the cache keeps,
// for each path, the file block and the font made from it: a reload whose
// bytes are the same gets the same font, and the caller releases the new
// block. A file that changed on disk gets a new font; the old one stays
// alive for whoever still draws with it.
#pragma once

#include "vgui/font.h"

#include <memory>
#include <string>
#include <vector>

namespace hudkit {

class FontFileCache {
public:
    FontFileCache() = default;
    // Releases the kept file blocks through the host and destroys the fonts:
    // only for caches that end before the process (tests).
    ~FontFileCache();
    FontFileCache(const FontFileCache &) = delete;
    FontFileCache &operator=(const FontFileCache &) = delete;

    // The font made from the newest block kept for `path` when that block
    // holds the same `length` bytes as `data`; null otherwise.
    vgui::Font *find(const std::string &path, const void *data, int length) const;
    // Keeps the block (a host load_file block, released only by the
    // destructor) and the font made from it; returns the font.
    vgui::Font *keep(const std::string &path, void *data, int length, std::unique_ptr<vgui::Font> font);

private:
    struct Entry {
        std::string path;
        void *data;
        int length;
        std::unique_ptr<vgui::Font> font;
    };
    std::vector<Entry> entries_; // oldest first
};

} // namespace hudkit
