// lua_line_lexer.h - follows a Lua 5.1 text line by line, far enough to know
// whether a line starts inside a string or a comment, and optionally writes
// the text out again as one line that Lua reads the same way:
//   - comments become one space, line breaks in code become one space;
//   - a long string [[...]] / [==[...]==] becomes a quoted string with its
//     line breaks written as \n (its first break, which Lua drops, dropped);
//   - quoted strings are copied, a backslash-newline inside one becomes \n.
// The lexer mirrors Lua 5.1's lexer exactly where these constructs begin and
// end, including the refusal of a nested [[ in a level-0 long bracket.
#pragma once

#include <string>
#include <string_view>

namespace hostlua {

enum class LexMode { code, short_string, long_string, long_comment };

class LuaLineLexer {
public:
    // Feeds one line without its break. With `out`, appends its joined form.
    void feed_line(std::string_view line, std::string *out);
    // Feeds the line break after the line fed last.
    void feed_break(std::string *out);

    LexMode mode() const { return mode_; }
    // The first fault met, in Lua's words, or null. Joining text that Lua
    // refuses could make it mean something else, so callers that join must
    // check this.
    const char *fault() const { return fault_; }

private:
    size_t scan_code(std::string_view line, size_t at, std::string *out);
    size_t scan_short_string(std::string_view line, size_t at, std::string *out);
    size_t scan_long_bracket(std::string_view line, size_t at, std::string *out);
    void note_fault(const char *fault);

    LexMode mode_ = LexMode::code;
    char quote_ = '"';              // the quote that closes a short string
    bool escape_at_end_ = false;    // a short string's line ended in a backslash
    size_t level_ = 0;              // '=' count of the open long bracket
    bool long_string_fresh_ = true; // nothing read since the long string opened
    const char *fault_ = nullptr;
};

} // namespace hostlua
