// label.cpp - aligned text in a panel.
#include "vgui/label.h"

#include "vgui/string_copy.h"

#include <cstring>
#include <string>

namespace vgui {

namespace {

// Offset of content `size` in `space` for the alignment's column (0 start,
// 1 middle, 2 end).
int place(int space, int size, int third) {
    // With space 100 and size 40 the offsets are 0, 30 and 60. Content larger than the space gets
    // a negative offset, so middle content sticks out on both sides and end content at the start.
    switch (third) {
    case 1:
        return (space - size) / 2;
    case 2:
        return space - size;
    default:
        return 0;
    }
}

} // namespace

Label::Label(const char *text) : text_(text) {
    setMouseInputEnabled(false);
    // Must come before fitContent, which returns at once while the flag is off.
    content_fitted_ = true;
    fitContent();
}

Label::Label(const char *text, int x, int y, int wide, int tall) : Panel(x, y, wide, tall), text_(text) {
    setMouseInputEnabled(false);
}

void Label::setText(int length, const char *text) {
    // At most length bytes are read, so the text may lack a terminator within them. Null text or a
    // length of zero or less gives an empty label.
    std::string copy = text && length > 0 ? std::string(text, strnlen(text, static_cast<size_t>(length))) : "";
    text_.setText(copy.c_str());
    fitContent();
}

void Label::getText(char *buffer, int size) const { vgui_strcpy(buffer, size, text_.getText()); }

void Label::setFont(Font *font) {
    text_.setFont(font);
    fitContent();
}

void Label::setContentFitted(bool state) {
    content_fitted_ = state;
    fitContent();
}

void Label::fitContent() {
    if (!content_fitted_)
        return;
    int wide, tall;
    text_.getTextSize(wide, tall);
    setSize(wide, tall);
}

void Label::paint() {
    int text_wide, text_tall;
    text_.getTextSize(text_wide, text_tall);
    int index = static_cast<int>(alignment_);
    if (index < 0 || index > static_cast<int>(Alignment::southeast))
        index = 0;
    // The index counts row by row through a grid of three columns: 5 gives column 2 and row 1, so
    // the text sits at the right edge, halfway down.
    text_.setPos(place(getWide(), text_wide, index % 3), place(getTall(), text_tall, index / 3));
    Color fg;
    getFgColor(fg);
    text_.setColor(fg);
    text_.doPaint(this);
}

} // namespace vgui
