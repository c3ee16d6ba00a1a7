// lua_line_lexer.cpp - the line-wise Lua 5.1 lexer behind directive detection
// and the joining of included files.
#include "lua_line_lexer.h"

#include <optional>

namespace hostlua {

namespace {

// The level of a long bracket "[==[" (or "]==]" with bracket ']') starting at
// `at`, or nothing when none starts there.
std::optional<size_t> long_bracket_level(std::string_view line, size_t at, char bracket) {
    // Accepts an `at` beyond the end, so scan_code can pass at + 2 without its own check.
    if (at >= line.size() || line[at] != bracket)
        return std::nullopt;
    size_t level = 0;
    size_t i = at + 1;
    while (i < line.size() && line[i] == '=')
        ++level, ++i;
    if (i < line.size() && line[i] == bracket)
        return level;
    return std::nullopt;
}

// Length of an opening or closing bracket of this level: two brackets plus
// the '=' signs.
size_t bracket_length(size_t level) { return level + 2; }

void emit(std::string *out, char c) {
    if (out)
        out->push_back(c);
}

void emit(std::string *out, std::string_view text) {
    if (out)
        out->append(text);
}

// One character of a long string, written for a double-quoted string.
void emit_quoted(std::string *out, char c) {
    // Long strings have no escapes but quoted ones do, so a\b must be written as a\\b, and a
    // double quote would otherwise close the string early.
    if (c == '\\' || c == '"')
        emit(out, '\\');
    emit(out, c);
}

} // namespace

void LuaLineLexer::feed_line(std::string_view line, std::string *out) {
    size_t at = 0;
    // Each scan returns a position past `at`, so the loop ends. An empty line changes nothing, not
    // even long_string_fresh_.
    while (at < line.size()) {
        switch (mode_) {
        case LexMode::code:
            at = scan_code(line, at, out);
            break;
        case LexMode::short_string:
            at = scan_short_string(line, at, out);
            break;
        case LexMode::long_string:
        case LexMode::long_comment:
            at = scan_long_bracket(line, at, out);
            break;
        }
    }
}

void LuaLineLexer::feed_break(std::string *out) {
    switch (mode_) {
    case LexMode::code:
        emit(out, ' ');
        break;
    case LexMode::short_string:
        if (escape_at_end_) {
            // The backslash is already written: "\n" is the same character.
            emit(out, 'n');
            escape_at_end_ = false;
            break;
        }
        // Going back to code lets the following lines be read as Lua again; the noted fault
        // remains for callers that join.
        note_fault("unfinished string");
        mode_ = LexMode::code;
        break;
    case LexMode::long_string:
        // With "[[" at the end of a line the flag is still set, so that break is dropped; a second
        // break straight after it is written as \n.
        if (!long_string_fresh_)
            emit(out, "\\n");
        long_string_fresh_ = false;
        break;
    // The opening "--" has already written the comment's single space, so its breaks add nothing.
    case LexMode::long_comment:
        break;
    }
}

size_t LuaLineLexer::scan_code(std::string_view line, size_t at, std::string *out) {
    char c = line[at];
    if (c == '-' && at + 1 < line.size() && line[at + 1] == '-') {
        // Written for both comment forms before they are told apart. It keeps neighbouring tokens
        // separate: a--[[x]]b becomes "a b", not "ab".
        emit(out, ' ');
        std::optional<size_t> level = long_bracket_level(line, at + 2, '[');
        // A short comment ends with its line, so the rest is skipped and the mode stays code.
        if (!level)
            return line.size();
        mode_ = LexMode::long_comment;
        level_ = *level;
        return at + 2 + bracket_length(level_);
    }
    if (c == '"' || c == '\'') {
        mode_ = LexMode::short_string;
        quote_ = c;
        emit(out, c);
        return at + 1;
    }
    // A '[' that opens no long bracket, as in t[1], falls through and is copied as code.
    if (std::optional<size_t> level = long_bracket_level(line, at, '[')) {
        mode_ = LexMode::long_string;
        level_ = *level;
        long_string_fresh_ = true;
        emit(out, '"');
        return at + bracket_length(level_);
    }
    emit(out, c);
    return at + 1;
}

size_t LuaLineLexer::scan_short_string(std::string_view line, size_t at, std::string *out) {
    char c = line[at];
    emit(out, c);
    // The backslash and the character after it are taken together, so an escaped quote cannot
    // close the string. A backslash that ends the line is left for feed_break to complete.
    if (c == '\\') {
        if (at + 1 == line.size()) {
            escape_at_end_ = true;
            return at + 1;
        }
        emit(out, line[at + 1]);
        return at + 2;
    }
    if (c == quote_)
        mode_ = LexMode::code;
    return at + 1;
}

size_t LuaLineLexer::scan_long_bracket(std::string_view line, size_t at, std::string *out) {
    bool is_string = mode_ == LexMode::long_string;
    // Any character read, even the closing bracket, means a later break is no longer the first
    // thing in the string.
    long_string_fresh_ = false;
    char c = line[at];
    // Only a bracket of the same level closes: inside [==[ a "]]" is plain text.
    if (long_bracket_level(line, at, ']') == level_) {
        if (is_string)
            emit(out, '"');
        mode_ = LexMode::code;
        return at + bracket_length(level_);
    }
    // Applies to long comments as well as long strings. The scan goes on after it, so the lexer
    // still finds where the bracket closes.
    if (level_ == 0 && long_bracket_level(line, at, '[') == size_t{0})
        note_fault("nesting of [[...]] is deprecated");
    if (is_string)
        emit_quoted(out, c);
    return at + 1;
}

void LuaLineLexer::note_fault(const char *fault) {
    // Keeps the earliest fault, as later ones may only follow from it.
    if (!fault_)
        fault_ = fault;
}

} // namespace hostlua
