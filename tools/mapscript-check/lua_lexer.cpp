// lua_lexer.cpp - Lua 5.1's tokens.
#include "lua_lexer.h"

#include <array>
#include <cctype>

namespace mscheck {

namespace {

// The size must match the list: a larger one would compile and leave empty entries at the end.
constexpr std::array<std::string_view, 21> keywords{"and",   "break", "do",     "else", "elseif", "end",   "false",
                                                    "for",   "function", "if", "in",   "local",  "nil",   "not",
                                                    "or",    "repeat", "return", "then", "true",  "until", "while"};

bool is_keyword(std::string_view word) {
    for (std::string_view k : keywords)
        if (k == word)
            return true;
    return false;
}

// The cast matters where char is signed: isalpha and isalnum are undefined for negative values
// other than EOF.
bool name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Three-character symbols first, then two, then one.
constexpr std::array<std::string_view, 6> long_symbols{"...", "==", "~=", "<=", ">=", ".."};

// `pos_`, `line_` and `line_start_` must move together. Code that steps over a line break does so
// through newline(), or later tokens would get wrong lines and columns.
class lexer {
public:
    explicit lexer(std::string_view text) : text_(text) {}

    std::vector<token> run() {
        std::vector<token> out;
        for (;;) {
            // False means a long comment was never closed; the list then ends with its `eof` here.
            if (!skip_space_and_comments()) {
                out.push_back(make(token_kind::eof, pos_));
                return out;
            }
            if (pos_ >= text_.size()) {
                out.push_back(make(token_kind::eof, pos_));
                return out;
            }
            token t;
            if (!next(t)) {
                out.push_back(make(token_kind::eof, pos_));
                return out;
            }
            out.push_back(std::move(t));
        }
    }

private:
    // The column is measured from the current line's start, so this suits only tokens that cross
    // no line break: start 10 on a line starting at 8 gives column 3. Strings fill in their saved
    // position instead.
    token make(token_kind kind, size_t start) {
        token t{kind, text_.substr(start, pos_ - start), {}, line_, static_cast<int>(start - line_start_) + 1};
        return t;
    }

    // Gives '\0' past the end so lookahead needs no bounds test. A NUL byte in the text looks the
    // same, so loops that run to the end compare `pos_` with the size.
    char at(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    // A line break ("\n", "\r", "\r\n", "\n\r") at pos_; true when one was skipped.
    bool newline() {
        char c = at(pos_);
        if (c != '\n' && c != '\r')
            return false;
        ++pos_;
        char d = at(pos_);
        // Only a different second character belongs to the same break: "\r\n" is one line end,
        // "\n\n" two.
        if ((d == '\n' || d == '\r') && d != c)
            ++pos_;
        ++line_;
        line_start_ = pos_;
        return true;
    }

    // The level of a long bracket "[==[" at pos_, or -1.
    int long_bracket_level(size_t from) const {
        // Only looks, without moving `pos_`: "[[" gives 0, "[==[" gives 2, "[=x" gives -1.
        if (at(from) != '[')
            return -1;
        size_t i = from + 1;
        int level = 0;
        while (at(i) == '=')
            ++level, ++i;
        return at(i) == '[' ? level : -1;
    }

    // Skips a long bracket's body after its opening; false when unclosed.
    bool skip_long(int level, std::string *contents) {
        // The opening is two brackets and `level` equals signs: four characters for level 2.
        pos_ += static_cast<size_t>(level) + 2;
        for (;;) {
            if (pos_ >= text_.size())
                return false;
            // Only a closing of the same level ends the body, so "]]" inside "[=[" is contents. A
            // mismatch consumes just the one ']', because the next may begin the real closing, as
            // in "]]=]".
            if (text_[pos_] == ']') {
                size_t i = pos_ + 1;
                int closing = 0;
                while (at(i) == '=')
                    ++closing, ++i;
                if (closing == level && at(i) == ']') {
                    pos_ = i + 1;
                    return true;
                }
            }
            size_t before = pos_;
            if (newline()) {
                // Each form of line break enters the contents as a single '\n', which lets next()
                // recognise a leading break by that character alone.
                if (contents)
                    *contents += '\n';
                continue;
            }
            if (contents)
                *contents += text_[before];
            ++pos_;
        }
    }

    bool skip_space_and_comments() {
        for (;;) {
            if (newline())
                continue;
            char c = at(pos_);
            if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
                ++pos_;
                continue;
            }
            if (c == '-' && at(pos_ + 1) == '-') {
                pos_ += 2;
                // A long bracket directly after the dashes makes a long comment; anything else,
                // such as "--[x", runs to the line's end. That loop stops before the break so that
                // newline() counts it.
                int level = long_bracket_level(pos_);
                if (level >= 0) {
                    if (!skip_long(level, nullptr))
                        return false;
                    continue;
                }
                while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
                    ++pos_;
                continue;
            }
            return true;
        }
    }

    bool quoted(token &t, size_t start) {
        char quote = text_[pos_++];
        std::string value;
        for (;;) {
            // A bare line break ends the attempt; only one after a backslash may stand in a quoted
            // string.
            if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
                return false;
            char c = text_[pos_++];
            if (c == quote)
                break;
            if (c != '\\') {
                value += c;
                continue;
            }
            char e = at(pos_);
            if (e == '\n' || e == '\r') {
                newline();
                value += '\n';
                continue;
            }
            ++pos_;
            switch (e) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case 'a': value += '\a'; break;
            case 'b': value += '\b'; break;
            case 'f': value += '\f'; break;
            case 'v': value += '\v'; break;
            default:
                // At most three decimal digits form one byte: "\065" goes 0, 6, 65 and gives 'A',
                // while "\1234" takes 123 and leaves '4' as an ordinary character.
                if (std::isdigit(static_cast<unsigned char>(e))) {
                    int code = e - '0';
                    for (int i = 0; i < 2 && std::isdigit(static_cast<unsigned char>(at(pos_))); ++i)
                        code = code * 10 + (text_[pos_++] - '0');
                    value += static_cast<char>(code);
                } else {
                    // Other characters stand for themselves, which covers escaped quotes and the
                    // backslash.
                    value += e;
                }
            }
        }
        // A string that spans lines starts where its quote stood.
        t = token{token_kind::string, text_.substr(start, pos_ - start), std::move(value), start_line_,
                  start_column_};
        return true;
    }

    bool next(token &t) {
        size_t start = pos_;
        // Saved before anything is consumed, since reading a string may move `line_` and
        // `line_start_` on.
        start_line_ = line_;
        start_column_ = static_cast<int>(start - line_start_) + 1;
        char c = text_[pos_];
        if (name_start(c)) {
            while (name_char(at(pos_)))
                ++pos_;
            // The whole word is read before the keyword test, so "ending" is a name and not "end"
            // with a rest.
            t = make(token_kind::name, start);
            if (is_keyword(t.text))
                t.kind = token_kind::keyword;
            return true;
        }
        // A dot starts a number only before a digit: ".5" is a number, ".." goes on to the
        // symbols.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && std::isdigit(static_cast<unsigned char>(at(pos_ + 1))))) {
            // As Lua reads a number: digits, dots, exponents with signs, hex letters.
            while (std::isalnum(static_cast<unsigned char>(at(pos_))) || at(pos_) == '.' || at(pos_) == '_' ||
                   ((at(pos_) == '+' || at(pos_) == '-') && (at(pos_ - 1) == 'e' || at(pos_ - 1) == 'E')))
                ++pos_;
            // A sign is taken only right after 'e' or 'E', so "3e-2" is one token and "3-2" stops
            // before the minus.
            t = make(token_kind::number, start);
            return true;
        }
        if (c == '"' || c == '\'')
            return quoted(t, start);
        // A '[' that opens no long bracket, as in `t[1]`, falls through to the symbols.
        int level = long_bracket_level(pos_);
        if (level >= 0) {
            std::string value;
            if (!skip_long(level, &value))
                return false;
            // A long string's first line break is not part of it.
            if (!value.empty() && value[0] == '\n')
                value.erase(0, 1);
            // `text` keeps the brackets and the first line break; only `value` is trimmed.
            t = token{token_kind::string, text_.substr(start, pos_ - start), std::move(value), start_line_,
                      start_column_};
            return true;
        }
        for (std::string_view s : long_symbols)
            if (text_.substr(pos_, s.size()) == s) {
                pos_ += s.size();
                t = make(token_kind::symbol, start);
                return true;
            }
        // Whatever matched nothing above becomes a one-byte symbol, even a byte Lua has no use
        // for.
        ++pos_;
        t = make(token_kind::symbol, start);
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    size_t line_start_ = 0;
    int start_line_ = 1;
    int start_column_ = 1;
};

} // namespace

// The lexer is a temporary, but the tokens' views point into the caller's text and stay valid
// after it is gone.
std::vector<token> lex_lua(std::string_view text) { return lexer(text).run(); }

} // namespace mscheck
