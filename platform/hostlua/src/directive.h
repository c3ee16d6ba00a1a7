// directive.h - recognises and takes apart one preprocessor directive line:
//   #define NAME [value]   #undef NAME   #ifdef NAME   #ifndef NAME
//   #else   #endif   #include "file"
// Blanks may surround the '#'. After the operands only blanks or a Lua
// comment ("-- ...") may follow; a #define value is the rest of its line.
// A '#' line whose word is none of these is Lua code, not a directive.
#pragma once

#include <string_view>

namespace hostlua {

enum class DirectiveKind {
    not_directive,
    define_symbol,
    undefine_symbol,
    if_defined,
    if_not_defined,
    else_branch,
    end_conditional,
    include_file,
};

enum class DirectiveProblem { none, missing_name, missing_file, trailing_text };

struct Directive {
    DirectiveKind kind = DirectiveKind::not_directive;
    std::string_view word;    // the directive's word as written, without '#'
    std::string_view operand; // the symbol name, or the file name of #include
    std::string_view value;   // the value of #define, blanks trimmed
    DirectiveProblem problem = DirectiveProblem::none;
};

// Takes a line apart. Lines whose first non-blank character is not '#', or
// whose word after the '#' is not a directive word, are `not_directive`; deciding whether a line is Lua code at all (and not inside
// a multi-line string) is the caller's business.
Directive parse_directive(std::string_view line);

// True for the directives that open, switch or close a conditional group:
// they count even inside excluded lines.
bool is_conditional(DirectiveKind kind);

} // namespace hostlua
