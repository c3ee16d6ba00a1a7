// lua_line_joiner.cpp - one-line form of a Lua text.
#include "lua_line_joiner.h"

#include "lua_line_lexer.h"
#include "text_lines.h"

namespace hostlua {

namespace {

// Ending in any mode but code means a construct was never closed; code gives null.
const char *unfinished_message(LexMode mode) {
    switch (mode) {
    case LexMode::short_string:
        return "unfinished string";
    case LexMode::long_string:
        return "unfinished long string";
    case LexMode::long_comment:
        return "unfinished long comment";
    case LexMode::code:
        break;
    }
    return nullptr;
}

} // namespace

std::optional<JoinFault> join_lua_lines(std::string_view text, std::string &out) {
    LuaLineLexer lexer;
    LineCursor cursor(text);
    int end_line = 1;
    while (std::optional<TextLine> line = cursor.next()) {
        lexer.feed_line(line->text, &out);
        if (line->has_break)
            lexer.feed_break(&out);
        // Tested after each line because the lexer carries on after a fault; this way line->number
        // is still the faulty line. What was appended so far stays in `out`.
        if (lexer.fault())
            return JoinFault{line->number, lexer.fault()};
        end_line = line->number + (line->has_break ? 1 : 0);
    }
    if (const char *message = unfinished_message(lexer.mode()))
        return JoinFault{end_line, message};
    return std::nullopt;
}

} // namespace hostlua
