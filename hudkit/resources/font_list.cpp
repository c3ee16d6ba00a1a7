// font_list.cpp - building the font list from the width-class font files.
#include "resources/font_list.h"

#include "interface/host_calls.h"
#include "interface/startup.h"
#include "resources/load_budget.h"

#include <cstdio>
#include <new>
#include <string>

namespace hudkit {

namespace {

// The system font's height, and every bitmap font's fallback height.
constexpr int system_font_tall = 14;
// Screens narrower than the smallest class read the 640-pixel files.
constexpr int narrow_class = 640;
constexpr int width_classes[] = {800, 1024, 1152, 1280, 1600};

// Names of indexes 1 to 5, in list order.
constexpr const char *bitmap_font_names[] = {"NormalFont", "TitleFont", "Digits", "ExtraFont", "ExtraTitleFont"};

std::string font_file_name(int width_class, const char *name) {
    char path[256];
    std::snprintf(path, sizeof path, "gfx\\vgui\\fonts\\%d_%s.tga", width_class, name);
    return path;
}

std::unique_ptr<vgui::Font> make_bitmap_font(const void *data, int length) {
    try {
        return std::make_unique<vgui::Font>("Arial", data, length, system_font_tall, 0, 0.0f, 0, false, false,
                                            false, false);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

} // namespace

int font_width_class(int width) {
    int chosen = narrow_class;
    for (int width_class : width_classes)
        if (width_class <= width)
            chosen = width_class;
    return chosen;
}

vgui::Font *FontList::default_font() {
    if (!default_font_)
        default_font_ = std::make_unique<vgui::Font>("Arial", system_font_tall, 0, 0.0f, 0, false, false, false, false);
    return default_font_.get();
}

void FontList::RebuildFonts() {
    fonts_.clear();
    // One system font for the list's life: a new one per rebuild would only
    // add an identical object that can never be freed.
    fonts_.push_back(default_font());
    for (const char *name : bitmap_font_names)
        fonts_.push_back(LoadFont(name));
}

vgui::Font *FontList::LoadFont(const char *name) {
    const std::string path = font_file_name(font_width_class(screen().width), name ? name : "");
    con_dprintf("HUDKIT: Loading font \"%s\"...", path.c_str());
    int length = 0;
    void *data = load_file(path.c_str(), &length);
    if (!data) {
        con_print("Failed\n");
        return default_font();
    }
    if (vgui::Font *same = files_.find(path, data, length)) {
        free_file(data); // the kept block holds these bytes already
        con_print("OK\n");
        return same;
    }
    // Past the level's budget the font is a file that does not load.
    const uint64_t pixels = tga_declared_pixels(data, length);
    if (!fits_pixels(pixels)) {
        free_file(data);
        con_print("Failed\n");
        report_pixels_over(path.c_str(), pixels);
        return default_font();
    }
    std::unique_ptr<vgui::Font> font = make_bitmap_font(data, length);
    // The toolkit falls back to the system font for data it cannot read as a
    // bitmap font; that is a failed load, not an "OK" in another face.
    if (!font || !font->isBitmapFont()) {
        free_file(data);
        con_print("Bad Font\n");
        return default_font();
    }
    take_pixels(pixels);
    con_print("OK\n");
    return files_.keep(path, data, length, std::move(font));
}

vgui::Font *FontList::getFont(int index) {
    if (index >= 0 && index < count())
        return fonts_[static_cast<size_t>(index)];
    con_printf("HUDKIT: getFont - bad font index (%d)\n", index);
    return default_font();
}

FontList &font_list() {
    // Never destroyed: fonts are never destroyed while the library is loaded.
    static FontList *list = new FontList();
    return *list;
}

vgui::Font *getFont(int index) { return font_list().getFont(index); }

} // namespace hudkit
