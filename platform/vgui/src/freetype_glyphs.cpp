// freetype_glyphs.cpp - FreeType rasterisation of a whole code page at once.
//
// All glyphs are rendered when the font is made, so the font needs no
// FreeType state afterwards and drawing never fails.
#include "freetype_glyphs.h"

#include "codepage_1251.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace vgui {

namespace {

constexpr int subpixels = 64; // FreeType's 26.6 fixed point
// Heights outside this range are treated as its ends: a UI font smaller than
// a pixel row or taller than a screen is a caller's mistake.
constexpr int min_tall = 1;
constexpr int max_tall = 1024;

struct LibraryFree {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceFree {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryFree>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceFree>;

constexpr int bold_weight = 700;
constexpr FT_ULong weight_axis_tag = FT_MAKE_TAG('w', 'g', 'h', 't');

// How the glyphs are made bolder than the face draws them.
enum class Boldness { as_drawn, synthetic };

int round_26_6(FT_Pos value) { return static_cast<int>((value + subpixels / 2) / subpixels); }

void copy_coverage(const FT_Bitmap &bitmap, int top, Glyph &glyph) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + static_cast<int>(row);
        if (y < 0 || y >= glyph.height)
            continue;
        const unsigned char *src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy_n(src, bitmap.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
    }
}

// Loads and renders one glyph into the face's slot; false when it has none.
bool load_glyph(FT_Face face, uint32_t code_point, Boldness boldness) {
    if (boldness == Boldness::as_drawn)
        return FT_Load_Char(face, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0;
    if (FT_Load_Char(face, code_point, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    FT_GlyphSlot_Embolden(face->glyph);
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) == 0;
}

Glyph render_glyph(FT_Face face, uint32_t code_point, int tall, int ascent, Boldness boldness) {
    Glyph glyph;
    if (code_point == 0 || !load_glyph(face, code_point, boldness))
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = round_26_6(slot->advance.x);
    glyph.offset_x = slot->bitmap_left;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || slot->bitmap.width == 0)
        return glyph;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = tall;
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * tall, 0);
    // Rounding can put a mark that sits on the descender line (the
    // underscore at small sizes) just below the cell, where it would be cut
    // away entirely: such a glyph is lifted to end on the cell's last row.
    int top = ascent - slot->bitmap_top;
    const int rows = static_cast<int>(slot->bitmap.rows);
    if (top + rows > tall)
        top = std::max(0, tall - rows);
    copy_coverage(slot->bitmap, top, glyph);
    return glyph;
}

// A variable font's weight axis set to `weight`, within the axis's range;
// false when the face has no such axis.
bool set_weight_axis(FT_Library library, FT_Face face, int weight) {
    FT_MM_Var *axes = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &axes) != 0)
        return false;
    std::vector<FT_Fixed> coords(axes->num_axis);
    bool found = false;
    for (FT_UInt i = 0; i < axes->num_axis; ++i) {
        const FT_Var_Axis &axis = axes->axis[i];
        coords[i] = axis.def;
        if (axis.tag == weight_axis_tag) {
            coords[i] = std::clamp<FT_Fixed>(static_cast<FT_Fixed>(weight) * 65536, axis.minimum, axis.maximum);
            found = true;
        }
    }
    if (found)
        found = FT_Set_Var_Design_Coordinates(face, axes->num_axis, coords.data()) == 0;
    FT_Done_MM_Var(library, axes);
    return found;
}

Boldness boldness_for(FT_Library library, FT_Face face, int weight) {
    if (weight <= 0 || set_weight_axis(library, face, weight))
        return Boldness::as_drawn;
    const bool face_is_bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    return weight >= bold_weight && !face_is_bold ? Boldness::synthetic : Boldness::as_drawn;
}

} // namespace

std::unique_ptr<GlyphSet> render_font_file(const std::string &path, int tall, int weight) {
    tall = std::clamp(tall, min_tall, max_tall);
    FT_Library raw_library = nullptr;
    if (path.empty() || FT_Init_FreeType(&raw_library) != 0)
        return nullptr;
    LibraryPtr library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), path.c_str(), 0, &raw_face) != 0)
        return nullptr;
    FacePtr face(raw_face);
    const Boldness boldness = boldness_for(library.get(), face.get(), weight);
    // REAL_DIM: the requested height is ascender minus descender, the cell
    // height in which the toolkit lays lines out.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(tall) * subpixels, 0, 0};
    if (FT_Request_Size(face.get(), &request) != 0)
        return nullptr;
    int ascent = round_26_6(face->size->metrics.ascender);
    auto set = std::make_unique<GlyphSet>();
    set->tall = tall;
    for (int c = 0; c < 256; ++c)
        set->glyphs[static_cast<size_t>(c)] =
            render_glyph(face.get(), cp1251_to_unicode(static_cast<unsigned char>(c)), tall, ascent, boldness);
    return set;
}

std::unique_ptr<GlyphSet> blank_glyphs(int tall) {
    auto set = std::make_unique<GlyphSet>();
    set->tall = std::clamp(tall, min_tall, max_tall);
    for (int c = 0; c < 256; ++c)
        if (cp1251_to_unicode(static_cast<unsigned char>(c)) != 0)
            set->glyphs[static_cast<size_t>(c)].advance = set->tall / 2;
    return set;
}

} // namespace vgui
