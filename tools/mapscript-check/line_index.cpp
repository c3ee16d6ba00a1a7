// line_index.cpp - the line starts of a text.
#include "line_index.h"

namespace mscheck {

line_index::line_index(std::string_view text) : text_(text) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find_first_of("\r\n", start);
        starts_.push_back(start);
        ends_.push_back(end == std::string_view::npos ? text.size() : end);
        if (end == std::string_view::npos)
            return;
        size_t next = end + 1;
        // "\r\n" and "\n\r" end one line, as Lua counts them.
        if (next < text.size() && (text[next] == '\r' || text[next] == '\n') && text[next] != text[end])
            ++next;
        start = next;
    }
}

std::string_view line_index::line(long number) const {
    if (number < 1 || static_cast<size_t>(number) > starts_.size())
        return {};
    size_t i = static_cast<size_t>(number) - 1;
    return text_.substr(starts_[i], ends_[i] - starts_[i]);
}

} // namespace mscheck
