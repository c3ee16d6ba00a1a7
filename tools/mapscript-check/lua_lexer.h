// lua_lexer.h - the tokens of a Lua 5.1 text with their lines and columns,
// for checks the compiled chunk cannot make (it keeps no columns and no
// field names' positions).
//
// Call it on text the Lua compiler has accepted: a text it would refuse
// ends the list early (an `eof` token where the fault lies), no more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mscheck {

enum class token_kind { name, keyword, number, string, symbol, eof };

struct token {
    token_kind kind;
    std::string_view text; // names, keywords and symbols; the whole literal for numbers and strings
    std::string value;     // a string literal's contents, its escapes read
    int line = 0;
    int column = 0; // from 1, in bytes
};

// The tokens of `text`, ending with one `eof`; comments are left out. The
// views point into `text`.
std::vector<token> lex_lua(std::string_view text);

} // namespace mscheck
