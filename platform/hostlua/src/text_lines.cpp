// text_lines.cpp - Lua-compatible line splitting.
#include "text_lines.h"

namespace hostlua {

namespace {
bool is_break(char c) { return c == '\n' || c == '\r'; }
} // namespace

std::optional<TextLine> LineCursor::next() {
    if (position_ >= text_.size())
        return std::nullopt;
    size_t end = position_;
    while (end < text_.size() && !is_break(text_[end]))
        ++end;
    TextLine line{text_.substr(position_, end - position_), ++number_, end < text_.size()};
    position_ = end;
    if (!line.has_break)
        return line;
    // A pair of different break characters is one break.
    char first = text_[position_++];
    if (position_ < text_.size() && is_break(text_[position_]) && text_[position_] != first)
        ++position_;
    return line;
}

} // namespace hostlua
