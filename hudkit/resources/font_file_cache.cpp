// font_file_cache.cpp - font files and their fonts, kept once per content.
#include "resources/font_file_cache.h"

#include "interface/host_calls.h"

#include <cstring>

namespace hudkit {

FontFileCache::~FontFileCache() {
    for (Entry &entry : entries_)
        free_file(entry.data);
}

vgui::Font *FontFileCache::find(const std::string &path, const void *data, int length) const {
    // Walks from the newest entry back and stops at the first one with this path, so an older
    // block of a changed file is not compared, even if its bytes match.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->path != path)
            continue;
        // Lengths are compared first, so memcmp cannot run past the shorter block.
        bool same = it->length == length && std::memcmp(it->data, data, static_cast<size_t>(length)) == 0;
        return same ? it->font.get() : nullptr;
    }
    return nullptr;
}

vgui::Font *FontFileCache::keep(const std::string &path, void *data, int length, std::unique_ptr<vgui::Font> font) {
    entries_.push_back(Entry{path, data, length, std::move(font)});
    // The font lives on the heap, so this pointer stays valid when the vector grows and moves its
    // entries.
    return entries_.back().font.get();
}

} // namespace hudkit
