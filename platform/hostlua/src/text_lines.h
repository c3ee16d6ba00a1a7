// text_lines.h - splits a text into lines exactly where Lua 5.1 counts them,
// so that a line number here is the line number in Lua's messages.
#pragma once

#include <optional>
#include <string_view>

namespace hostlua {

struct TextLine {
    std::string_view text;  // without its line break
    int number = 0;         // from 1
    bool has_break = false; // false only for a last line without a break
};

// "\n", "\r", "\r\n" and "\n\r" each end one line, as in Lua's lexer.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    // The next line, or nothing at the end of the text. A text that ends with
    // a line break has no empty line after it.
    std::optional<TextLine> next();

private:
    std::string_view text_;
    size_t position_ = 0;
    int number_ = 0;
};

} // namespace hostlua
