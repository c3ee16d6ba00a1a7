// preprocessor.h - one run of the line preprocessor over one text.
//
// Every line of the input gives exactly one line of output: kept lines are
// copied, directive lines and excluded lines become empty, and an #include
// line is replaced by the included file's preprocessed text joined into one
// line. So Lua's line numbers in the output are those of the input.
//
// Defined names are only tested by #ifdef/#ifndef, never substituted in
// code: substitution would need a full Lua tokenizer and could silently
// change code that happens to use a defined name.
//
// One load is bounded in work, not only in output: included files that add
// nothing to the output (empty, or comments only) still cost a read and a
// place in the include tree, so a few small files that include each other
// four times over would take hours. A load may expand at most
// max_include_expansions #include lines and read at most max_bytes_read bytes.
#pragma once

#include "include_span.h"
#include "lua_line_lexer.h"
#include "state_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace hostlua {

// #include lines one load may expand. A level with a shared library of
// helpers includes a few dozen files; a thousand is far past any honest
// script and still only milliseconds of reading.
constexpr int max_include_expansions = 1000;

// Bytes of text one load may read, the top-level text included. Map scripts
// are a few hundred KiB at most. The include tree keeps each included text
// with its nested ones, so its size is bounded by the depth times this.
constexpr size_t max_bytes_read = size_t{8} << 20;

// What one load has spent so far; shared by the runs of included files.
struct LoadBudget {
    int expansions = 0;
    size_t bytes_read = 0;
};

struct Directive;
struct TextLine;

class Preprocessor {
public:
    // `defines` is this run's table and `budget` its spending, both shared
    // with the runs of included files. `depth` is 0 for the top-level text.
    Preprocessor(DefineTable &defines, LoadBudget &budget, int depth);

    // Preprocesses `text`, called `file_name` in fault messages, appending the
    // result to `out`. Returns 0, or a Lua status (LUA_ERRSYNTAX, LUA_ERRFILE,
    // LUA_ERRMEM) with fault() set.
    int run(std::string_view text, std::string_view file_name, std::string &out);

    // "file:line: message" of the failure, empty after success.
    const std::string &fault() const { return fault_; }

    // The files the text included, with their lines, after success.
    std::vector<IncludeSpan> &includes() { return includes_; }

private:
    // An open #ifdef/#ifndef group.
    struct Conditional {
        std::string_view word; // "ifdef" or "ifndef", for the fault message
        int line = 0;
        bool enclosing_active = false;
        bool condition = false;
        bool in_else = false;
    };

    bool active() const;
    int process_line(const TextLine &line, std::string &out);
    int handle_directive(const Directive &directive, int line, std::string &out);
    int handle_conditional(const Directive &directive, int line);
    int include(std::string_view name, int line, std::string &out);
    int fail(int status, int line, std::string_view message);
    // A fault inside an included file, which names that file and its line.
    int fail_in_include(int status, int line, std::string_view included_fault);

    DefineTable &defines_;
    LoadBudget &budget_;
    int depth_;
    std::string_view file_name_;
    std::vector<Conditional> conditionals_;
    LuaLineLexer lexer_; // follows the kept lines only
    std::string fault_;
    std::vector<IncludeSpan> includes_;
};

} // namespace hostlua
