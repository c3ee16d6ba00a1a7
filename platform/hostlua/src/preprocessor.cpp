// preprocessor.cpp - conditionals, #define/#undef and #include over lines.
#include "preprocessor.h"

#include "directive.h"
#include "file_hooks.h"
#include "lua_line_joiner.h"
#include "text_lines.h"

#include <optional>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace hostlua {

namespace {

// Deep enough for any hand-made chain of includes; stops a file that
// includes itself.
constexpr int max_include_depth = 16;

// Map scripts are a few hundred KiB at most. The bound stops a few small
// files that include each other many times over from exhausting memory.
constexpr size_t max_output_bytes = size_t{64} << 20;

std::string directive_text(std::string_view word) { return "#" + std::string(word); }

// Uses the word as written in the line, so the message shows what the script's reader will find
// there.
std::string problem_message(const Directive &directive) {
    std::string name = directive_text(directive.word);
    switch (directive.problem) {
    case DirectiveProblem::missing_name:
        return name + " needs a name";
    case DirectiveProblem::missing_file:
        return name + " needs a \"file\" name";
    case DirectiveProblem::trailing_text:
        return "unexpected text after " + name;
    case DirectiveProblem::none:
        break;
    }
    return {};
}

} // namespace

Preprocessor::Preprocessor(DefineTable &defines, LoadBudget &budget, int depth)
    : defines_(defines), budget_(budget), depth_(depth) {}

// file_name_ and the words in conditionals_ are views, so both arguments must outlive the run.
// Open groups, lexer state and includes are not reset here, so an object serves one run.
int Preprocessor::run(std::string_view text, std::string_view file_name, std::string &out) {
    file_name_ = file_name;
    fault_.clear();
    // Only the top-level text is counted here; include() has already counted a file's bytes before
    // its nested run starts.
    if (depth_ == 0 && (budget_.bytes_read += text.size()) > max_bytes_read)
        return fail(LUA_ERRMEM, 1, "text larger than " + std::to_string(max_bytes_read >> 20) + " MiB");
    LineCursor cursor(text);
    while (std::optional<TextLine> line = cursor.next()) {
        if (int status = process_line(*line, out))
            return status;
        // Checked after each line, so one joined #include line can carry the output past the limit
        // before the run stops.
        if (out.size() > max_output_bytes)
            return fail(LUA_ERRMEM, line->number,
                        "preprocessed text larger than " + std::to_string(max_output_bytes >> 20) +
                            " MiB");
    }
    if (!conditionals_.empty()) {
        const Conditional &open = conditionals_.back();
        return fail(LUA_ERRSYNTAX, open.line, directive_text(open.word) + " without #endif");
    }
    return 0;
}

bool Preprocessor::active() const {
    if (conditionals_.empty())
        return true;
    const Conditional &group = conditionals_.back();
    // A true condition keeps the lines before #else, a false one those after it. Inside an
    // excluded group neither branch is kept.
    return group.enclosing_active && group.condition != group.in_else;
}

int Preprocessor::process_line(const TextLine &line, std::string &out) {
    // A '#' line inside a multi-line string or comment is text, not a directive.
    Directive directive;
    // The mode is read before this line is fed, so it tells how the line starts.
    if (lexer_.mode() == LexMode::code)
        directive = parse_directive(line.text);
    if (directive.kind != DirectiveKind::not_directive) {
        if (int status = handle_directive(directive, line.number, out))
            return status;
    } else if (active()) {
        // Copied as it stands; the lexer gets no output and only tracks strings and comments.
        // Excluded lines are not fed, so an unclosed [[ in them cannot hide the #endif that
        // follows.
        out.append(line.text);
        lexer_.feed_line(line.text, nullptr);
        if (line.has_break)
            lexer_.feed_break(nullptr);
    }
    // Written for directives and excluded lines too, which keeps the line count equal. A last line
    // without a break gets none.
    if (line.has_break)
        out.push_back('\n');
    return 0;
}

int Preprocessor::handle_directive(const Directive &directive, int line, std::string &out) {
    // Comes before the active() test because excluded groups must still be matched with their own
    // #endif.
    if (is_conditional(directive.kind))
        return handle_conditional(directive, line);
    // Like C: in excluded lines only the conditionals count.
    if (!active())
        return 0;
    if (directive.problem != DirectiveProblem::none)
        return fail(LUA_ERRSYNTAX, line, problem_message(directive));
    switch (directive.kind) {
    case DirectiveKind::define_symbol:
        // Copied into strings because the operand and value are views into text that may belong to
        // an included file's buffer. The table is shared, so a name defined in an included file
        // stays defined after its #include line.
        defines_.insert_or_assign(std::string(directive.operand), std::string(directive.value));
        return 0;
    case DirectiveKind::undefine_symbol:
        if (auto found = defines_.find(directive.operand); found != defines_.end())
            defines_.erase(found);
        return 0;
    case DirectiveKind::include_file:
        return include(directive.operand, line, out);
    default:
        return 0;
    }
}

int Preprocessor::handle_conditional(const Directive &directive, int line) {
    // Unlike other directives, a malformed conditional fails even in excluded lines.
    if (directive.problem != DirectiveProblem::none)
        return fail(LUA_ERRSYNTAX, line, problem_message(directive));
    std::string name = directive_text(directive.word);
    switch (directive.kind) {
    case DirectiveKind::if_defined:
    case DirectiveKind::if_not_defined: {
        bool defined = defines_.find(directive.operand) != defines_.end();
        bool wanted = directive.kind == DirectiveKind::if_defined;
        // active() is evaluated before the push, so it describes the lines around the group. For
        // #ifndef of an undefined name, defined and wanted are both false, so the condition is
        // true.
        conditionals_.push_back({directive.word, line, active(), defined == wanted, false});
        return 0;
    }
    case DirectiveKind::else_branch:
        if (conditionals_.empty())
            return fail(LUA_ERRSYNTAX, line, "#else without #ifdef");
        if (conditionals_.back().in_else)
            return fail(LUA_ERRSYNTAX, line, "#else after #else");
        // The condition itself is kept; active() combines it with this flag.
        conditionals_.back().in_else = true;
        return 0;
    case DirectiveKind::end_conditional:
        if (conditionals_.empty())
            return fail(LUA_ERRSYNTAX, line, "#endif without #ifdef");
        conditionals_.pop_back();
        return 0;
    default:
        return 0;
    }
}

int Preprocessor::include(std::string_view name, int line, std::string &out) {
    std::string quoted = "\"" + std::string(name) + "\"";
    // The top-level text has depth 0, so files may reach depth 16, and an #include inside a file
    // at that depth fails.
    if (depth_ + 1 > max_include_depth)
        return fail(LUA_ERRSYNTAX, line,
                    "#include " + quoted + " nested deeper than " +
                        std::to_string(max_include_depth) + " files");
    // Counted before the file is opened, in the budget shared by all nested runs: the 1000th
    // include passes and the 1001st fails.
    if (++budget_.expansions > max_include_expansions)
        return fail(LUA_ERRSYNTAX, line,
                    "#include " + quoted + " is one too many: more than " +
                        std::to_string(max_include_expansions) + " includes in one load");
    // Must live until the nested run is over, since that run reads views into the buffer. Its
    // destructor gives the buffer back on each return path below.
    HookedFile file(std::string(name).c_str());
    if (file.status() == FileStatus::no_hooks)
        return fail(LUA_ERRFILE, line, "cannot open include " + quoted + ": no file hooks set");
    if (file.status() != FileStatus::opened)
        return fail(LUA_ERRFILE, line, "cannot open include " + quoted);
    if ((budget_.bytes_read += file.text().size()) > max_bytes_read)
        return fail(LUA_ERRMEM, line,
                    "#include " + quoted + " reads past the limit of " +
                        std::to_string(max_bytes_read >> 20) + " MiB of text in one load");

    std::string included;
    Preprocessor nested(defines_, budget_, depth_ + 1);
    // The nested fault already starts with its own file and line, so only the place of inclusion
    // is added.
    if (int status = nested.run(file.text(), name, included))
        return fail_in_include(status, line, nested.fault());
    // Joins the preprocessed text, whose line numbers match the file's own. Since a successful
    // join leaves no string or comment open, lexer_ need not be fed the included text.
    if (std::optional<JoinFault> fault = join_lua_lines(included, out)) {
        std::string where = std::string(name) + ":" + std::to_string(fault->line) + ": ";
        return fail_in_include(LUA_ERRSYNTAX, line, where + fault->message);
    }
    // Moved only after joining has read it. The unjoined text keeps its breaks, so
    // fault_in_includes can find the line of a compile error.
    includes_.push_back({line, std::string(name), std::move(included), std::move(nested.includes())});
    return 0;
}

// Hands the status back so that callers can record the fault and return in one statement.
int Preprocessor::fail(int status, int line, std::string_view message) {
    fault_ = std::string(file_name_) + ":" + std::to_string(line) + ": " + std::string(message);
    return status;
}

int Preprocessor::fail_in_include(int status, int line, std::string_view included_fault) {
    // Each level adds its suffix on the way out: "b.lua:1: ... (included from a.lua:3) (included
    // from script:2)".
    fault_ = std::string(included_fault) + " (included from " + std::string(file_name_) + ":" +
             std::to_string(line) + ")";
    return status;
}

} // namespace hostlua
