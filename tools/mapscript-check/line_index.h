// line_index.h - where each line of a text starts, so that a line, or the
// line and column of an offset, is found without reading the text from its
// start each time (one scan per text, then a lookup per question).
//
// Lines are counted as Lua counts them: "\n", "\r", "\r\n" and "\n\r" each
// end one line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace mscheck {

class line_index {
public:
    // The text must outlive the index.
    explicit line_index(std::string_view text);

    size_t line_count() const { return starts_.size(); }

    // Line `number` (from 1) without its line break; empty past the end.
    std::string_view line(long number) const;

private:
    std::string_view text_;
    std::vector<size_t> starts_; // offset of each line's first character
    std::vector<size_t> ends_;   // offset of each line's break (or the text's end)
};

} // namespace mscheck
