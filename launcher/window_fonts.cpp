// window_fonts.cpp - choosing installed stand-ins for the designed faces.
#include "window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <vector>

namespace launcher {

namespace {
struct FontChoice {
    const char *family;
    QFont::Weight weight;
};

// In order of likeness: the face itself, its metric twins, then common
// sans-serif faces.
const std::vector<FontChoice> &candidates(FontFace face) {
    static const std::vector<FontChoice> arial_black{
        {"Arial Black", QFont::Normal}, {"Liberation Sans", QFont::Black},
        {"Arial", QFont::Black},        {"DejaVu Sans", QFont::Black}};
    static const std::vector<FontChoice> ms_sans_serif{
        {"MS Sans Serif", QFont::Normal}, {"Microsoft Sans Serif", QFont::Normal},
        {"Liberation Sans", QFont::Normal}, {"Arial", QFont::Normal},
        {"DejaVu Sans", QFont::Normal}};
    return face == FontFace::ArialBlack ? arial_black : ms_sans_serif;
}

bool usable(const QString &family) {
    if (!QFontDatabase::families().contains(family))
        return false;
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

QFont make_font(const FontChoice &choice, int pixel_size) {
    QFont font(QString::fromLatin1(choice.family));
    font.setPixelSize(pixel_size);
    font.setWeight(choice.weight);
    return font;
}
} // namespace

QFont nearest_font(FontFace face, int pixel_size) {
    for (const FontChoice &choice : candidates(face)) {
        if (usable(QString::fromLatin1(choice.family)))
            return make_font(choice, pixel_size);
    }
    // Nothing known is installed: let the font matcher pick a sans serif.
    QFont fallback = make_font(candidates(face).back(), pixel_size);
    fallback.setStyleHint(QFont::SansSerif);
    return fallback;
}

} // namespace launcher
