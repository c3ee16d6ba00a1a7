// directive.cpp - parsing of preprocessor directive lines.
#include "directive.h"

#include <array>
#include <utility>

namespace hostlua {

namespace {

// The blanks of Lua's lexer, line breaks excepted.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool is_identifier_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_identifier_part(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

std::string_view skip_blanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    return text.substr(i);
}

std::string_view trim_end(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

// Splits the identifier at the start of `text` off; empty when none starts there.
std::string_view take_identifier(std::string_view &text) {
    size_t length = 0;
    if (!text.empty() && is_identifier_start(text[0]))
        while (length < text.size() && is_identifier_part(text[length]))
            ++length;
    std::string_view identifier = text.substr(0, length);
    text.remove_prefix(length);
    return identifier;
}

// Splits a "quoted" file name off; empty when there is none.
std::string_view take_quoted(std::string_view &text) {
    if (text.empty() || text[0] != '"')
        return {};
    size_t close = text.find('"', 1);
    if (close == std::string_view::npos)
        return {};
    std::string_view quoted = text.substr(1, close - 1);
    text.remove_prefix(close + 1);
    return quoted;
}

// What may follow the operands: nothing, blanks, or a Lua comment.
bool is_empty_tail(std::string_view tail) {
    tail = skip_blanks(tail);
    return tail.empty() || tail.substr(0, 2) == "--";
}

DirectiveKind kind_of(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, DirectiveKind>, 7> words{{
        {"define", DirectiveKind::define_symbol},
        {"undef", DirectiveKind::undefine_symbol},
        {"ifdef", DirectiveKind::if_defined},
        {"ifndef", DirectiveKind::if_not_defined},
        {"else", DirectiveKind::else_branch},
        {"endif", DirectiveKind::end_conditional},
        {"include", DirectiveKind::include_file},
    }};
    for (const auto &[text, kind] : words)
        if (text == word)
            return kind;
    return DirectiveKind::not_directive;
}

// Fills in operand, value and problem for a known directive; `rest` is what
// follows the directive's word.
void parse_operands(Directive &directive, std::string_view rest) {
    switch (directive.kind) {
    case DirectiveKind::define_symbol:
        rest = skip_blanks(rest);
        directive.operand = take_identifier(rest);
        if (directive.operand.empty())
            directive.problem = DirectiveProblem::missing_name;
        directive.value = trim_end(skip_blanks(rest));
        return;
    case DirectiveKind::undefine_symbol:
    case DirectiveKind::if_defined:
    case DirectiveKind::if_not_defined:
        rest = skip_blanks(rest);
        directive.operand = take_identifier(rest);
        if (directive.operand.empty())
            directive.problem = DirectiveProblem::missing_name;
        break;
    case DirectiveKind::include_file:
        rest = skip_blanks(rest);
        directive.operand = take_quoted(rest);
        if (directive.operand.empty())
            directive.problem = DirectiveProblem::missing_file;
        break;
    default:
        break;
    }
    if (directive.problem == DirectiveProblem::none && !is_empty_tail(rest))
        directive.problem = DirectiveProblem::trailing_text;
}

} // namespace

Directive parse_directive(std::string_view line) {
    Directive directive;
    std::string_view rest = skip_blanks(line);
    if (rest.empty() || rest[0] != '#')
        return directive;
    rest = skip_blanks(rest.substr(1));
    std::string_view word = take_identifier(rest);
    // Only our own words make a directive: any other '#' line is Lua, such as
    // a line that starts with the length operator ("#list > 0 and ..."). A
    // misspelt directive then fails to compile as Lua, with its line.
    DirectiveKind kind = kind_of(word);
    if (kind == DirectiveKind::not_directive)
        return directive;
    directive.word = word;
    directive.kind = kind;
    parse_operands(directive, rest);
    return directive;
}

bool is_conditional(DirectiveKind kind) {
    return kind == DirectiveKind::if_defined || kind == DirectiveKind::if_not_defined ||
           kind == DirectiveKind::else_branch || kind == DirectiveKind::end_conditional;
}

} // namespace hostlua
