// scheme.cpp - scheme cursors and the default font.
#include "vgui/scheme.h"

#include "vgui/font.h"

namespace vgui {

namespace {
// Hands out the scheme's cursors and its default font. The font is made on the first getFont call
// and reused after that, so a scheme that draws no text never loads one.
constexpr int default_font_tall = 14;
}

Scheme::Scheme() = default;
Scheme::~Scheme() = default;

Cursor *Scheme::getCursor(SchemeCursor number) {
    switch (number) {
    case SchemeCursor::none:
        return &none_;
    case SchemeCursor::arrow:
        return &arrow_;
    }
    // Reached only by a value outside the cases above.
    return nullptr;
}

Font *Scheme::getFont() {
    if (!font_)
        font_ = std::make_unique<Font>("Arial", default_font_tall, 0, 0.0f, 0, false, false, false, false);
    return font_.get();
}

} // namespace vgui
