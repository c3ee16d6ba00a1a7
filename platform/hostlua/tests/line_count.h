// line_count.h - counts lines the way Lua 5.1 does ("\n", "\r", "\r\n" and
// "\n\r" each end one), written apart from the library's own splitter so
// that tests and the fuzzer check the library against a second opinion.
#pragma once

#include <string_view>

namespace hostlua_test {

inline bool is_line_break(char c) { return c == '\n' || c == '\r'; }

inline int lua_line_count(std::string_view text) {
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!is_line_break(text[i]))
            continue;
        ++lines;
        bool pair = i + 1 < text.size() && is_line_break(text[i + 1]) && text[i + 1] != text[i];
        if (pair)
            ++i;
    }
    return lines;
}

} // namespace hostlua_test
