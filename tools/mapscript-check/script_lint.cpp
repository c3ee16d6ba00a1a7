// script_lint.cpp - a reader of Lua 5.1 statements and expressions that
// follows scopes and kinds, and the checks made on what it reads.
#include "script_lint.h"

#include "finding_rules.h"
#include "known_names.h"
#include "lua_lexer.h"

#include <algorithm>
#include <memory>

namespace mscheck {

namespace {

// Passes that learn kinds before the reporting one: each can only make
// more locals' kinds known (an agreeing local stays agreeing), so this
// many settle any script people write; a deeper chain just stays unknown.
constexpr int max_learning_passes = 4;

// Binary operator priorities, as Lua 5.1's parser has them (left, right).
struct priority {
    std::string_view op;
    // An operator is taken while its left priority is above the limit in force, and its right
    // priority is the limit for its right operand. A right priority below the left one, as for ^
    // and .., makes the operator group to the right.
    int left, right;
};
constexpr priority binary_priorities[] = {
    {"+", 6, 6},   {"-", 6, 6},   {"*", 7, 7},  {"/", 7, 7},  {"%", 7, 7},   {"^", 10, 9}, {"..", 5, 4},
    {"==", 3, 3},  {"~=", 3, 3},  {"<", 3, 3},  {"<=", 3, 3}, {">", 3, 3},   {">=", 3, 3}, {"and", 2, 2},
    {"or", 1, 1},
};
// Sits between * (7) and ^ (10), so `-x ^ 2` reads as -(x ^ 2), while `-a * b` reads as (-a) * b.
constexpr int unary_priority = 8;

// The kind is tested first so that a string literal reading "+" or "and" is not taken for an
// operator. Null is what ends the operator loop in expression().
const priority *binary_of(const token &t) {
    if (t.kind != token_kind::symbol && t.kind != token_kind::keyword)
        return nullptr;
    for (const priority &p : binary_priorities)
        if (p.op == t.text)
            return &p;
    return nullptr;
}

// The metamethod of an arithmetic operator the API may bind.
const char *metamethod_of(std::string_view op) {
    // Operators outside these four, such as % and ^, give null, and binary_result() then leaves
    // the kind unknown unless both sides are numbers.
    if (op == "+")
        return "__add";
    if (op == "-")
        return "__sub";
    if (op == "*")
        return "__mul";
    if (op == "/")
        return "__div";
    return nullptr;
}

// Thrown from any depth of the reader on a token that does not fit; lint_script() catches it and
// drops whatever was found up to then.
struct parse_failure {};

// The origin decides about unused locals: close_scope() reports plain and function ones, while
// parameters and loop variables pass, since their place in the list is often forced by others.
enum class local_origin { plain, parameter, loop, function };

// What the learning passes know of one local (by its order of declaration).
struct local_info {
    // The first kind given. "" is also a kind, the unknown one, so `assigned` is needed to tell
    // "given something unknown" from "never given anything".
    std::string kind;
    bool assigned = false;
    // Once set it stays set for the pass. After `x = 1` and `x = "a"` the kind still says
    // "number", but readers must treat it as unknown because of this flag.
    bool conflict = false;
};

// A global the script writes has a kind as a local has: when every value
// the script gives it agrees (the host gives globals none but `this`).
struct global_info {
    int writes = 0;
    int reads = 0;
    // True when at least one write is a function literal; such a global is left out of the
    // unread-global check, as the host may call it by name.
    bool function_value = false;
    // Only meaningful when `writes` is above 0.
    text_position first_write;
    local_info kind;
};

// What one pass learnt of the whole script.
struct knowledge {
    // Indexed by local id. Ids are handed out in order of declaration, and each pass reads the
    // same tokens, so an id means the same local in each pass.
    std::vector<local_info> locals;
    std::map<std::string, global_info> globals;
    std::set<std::string> table_fields; // "T.f" written by the script
    std::set<std::string> literals;     // every string literal
    // The script runs or loads code the text does not show, or reaches its
    // globals table other than by name: globals (and fields of the library
    // tables) may then come from where no reader can see.
    bool hidden_globals = false;
};

// Globals whose use means code or an environment this text does not show:
// loaders, module systems, environment switches.
const char *const hiding_globals[] = {"require", "dofile", "loadfile", "loadstring", "load", "module",
                                      "setfenv", "getfenv"};

bool hides_globals(const std::string &name) {
    for (const char *h : hiding_globals)
        if (name == h)
            return true;
    return false;
}

// The globals table by name: `_G.x` is the global x.
const char *const globals_table = "_G";

struct active_local {
    // Index into knowledge::locals.
    int id;
    std::string name;
    text_position at;
    local_origin origin;
    // The number of the function that declares it. Together with loop_depth it tells whether a
    // read surely comes before the first assignment in the text.
    int function;
    int loop_depth;
    // Turned on by the first assignment met in reading order, whichever branch or function that
    // assignment stands in.
    bool set;
    int reads = 0;
    bool reported_unset = false;
};

// The value of an expression, as far as it is known, and what the last step
// of a suffixed expression names when it is not yet known to be read or
// written.
struct value {
    std::string kind; // "number", "string", "boolean", "nil", "table", "function", a class; "" unknown
    // May differ from `kind`, which describes the value when just one is wanted: a call giving
    // {"string", "integer"} has kind "string" and both entries here.
    std::vector<std::string> results; // of a call with known forms
    bool results_known = false;       // the call's form is known: it gives exactly `results`
    bool multi = false;               // a call or `...`: any number of values
    bool function_literal = false;
    bool string_literal = false;
    std::string text; // a string literal's contents
    int local = -1;   // a bare local's id
    std::string global; // a bare global's name

    // The callable the value is, for checking calls of it.
    const api_callable *callable = nullptr;
    // As shown in findings, for example "Class:method" or "table.field"; note_targets() also
    // compares it, so changing its shape changes which calls are noticed.
    std::string callable_name;

    // `x` may turn out to be a read or the target of `x = 1`, which is only known at the next
    // token. The step stays pending until read_value() or write_value() settles it, so that a
    // write is not counted as a read.
    enum class step { none, name, field, index } pending = step::none;
    std::string name; // of the pending name or field
    text_position at; // of the pending name or field
    std::string base_kind, base_global; // a pending field's object
    bool base_is_global = false;
};

// Turns a kind as the API declares it into one an expression can hold. A declared "string?"
// becomes "", so a value that may be nil is not checked as if it were a string.
std::string expression_kind(const std::string &kind) {
    if (kind == "integer")
        return "number";
    // A nullable result may be nil: its kind is not known.
    if (!kind.empty() && kind.back() == '?')
        return "";
    return kind;
}

// Words the distinct parameter counts in rising order. Forms with 2, 1, 2 and 3 parameters give
// "1, 2 or 3 arguments"; a single form with one parameter gives "1 argument".
std::string count_text(const std::vector<api_form> &forms) {
    std::vector<size_t> counts;
    for (const api_form &f : forms)
        if (std::find(counts.begin(), counts.end(), f.params.size()) == counts.end())
            counts.push_back(f.params.size());
    std::sort(counts.begin(), counts.end());
    std::string text;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i > 0)
            text += i + 1 == counts.size() ? " or " : ", ";
        text += std::to_string(counts[i]);
    }
    return text + (counts.size() == 1 && counts[0] == 1 ? " argument" : " arguments");
}

// A recursive descent over the token list, one object per pass. Each method starts at the token p_
// points to and leaves p_ behind what it read. The token vector, context and both knowledge
// objects are held by reference and must outlive it.
class reader {
public:
    // `known` is what the previous pass learnt of the whole script (empty
    // in the first); this pass learns into `learnt`.
    reader(const std::vector<token> &tokens, const lint_context &context, const knowledge &known, knowledge &learnt,
           lint_result *report)
        : t_(tokens), cx_(context), known_(known), learnt_(learnt), out_(report),
          api_names_(context.api.global_names()) {}

    // The main chunk is function 0. A block also stops at a stray `end` or `until`, so the check
    // for the end of the tokens is what refuses such a script.
    void chunk() {
        open_scope();
        function_ = next_function_++;
        block();
        if (peek().kind != token_kind::eof)
            throw parse_failure{};
        close_scope();
        if (out_)
            report_unread_globals();
    }

private:
    // ---- tokens ----------------------------------------------------------------
    const token &peek(size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
    // Names and strings never match, so a string literal "end" cannot close a block.
    bool is(std::string_view text, size_t ahead = 0) const {
        const token &k = peek(ahead);
        return (k.kind == token_kind::symbol || k.kind == token_kind::keyword) && k.text == text;
    }
    // Refuses to step over the end token, so p_ never passes it here. The reference points into
    // the token vector, which does not change while reading, so callers may keep it.
    const token &take() {
        const token &k = peek();
        if (k.kind == token_kind::eof)
            throw parse_failure{};
        ++p_;
        return k;
    }
    void expect(std::string_view text) {
        if (!is(text))
            throw parse_failure{};
        ++p_;
    }
    const token &name() {
        if (peek().kind != token_kind::name)
            throw parse_failure{};
        return take();
    }
    static text_position where(const token &k) { return {k.line, k.column}; }

    // ---- findings --------------------------------------------------------------
    // `near`, when there is one, is offered in place of `replaced`, the
    // name written at `at`.
    void report(severity level, text_position at, const char *kind, std::string message,
                const std::string &replaced = {}, const std::string &near = {}) {
        // The learning passes have no result to write to, and so find the same things silently.
        if (!out_)
            return;
        finding f{level, "", at.line, at.column, std::move(message), "", kind, "", 0};
        if (!near.empty()) {
            f.message += "; did you mean '" + near + "'?";
            f.suggestion = near;
            // The length of the written name, so that the suggestion can be put exactly over it;
            // it stays 0 for a finding without a suggestion.
            f.length = static_cast<int>(replaced.size());
        }
        out_->findings.push_back(std::move(f));
    }

    // ---- scopes ----------------------------------------------------------------
    void open_scope() { scopes_.emplace_back(); }
    // Reads are complete only when the scope ends, so unused locals are judged here and not at
    // their declaration. A name starting with an underscore marks a local that is meant to go
    // unused.
    void close_scope() {
        for (const active_local &l : scopes_.back())
            if (out_ && l.reads == 0 && l.name[0] != '_' &&
                (l.origin == local_origin::plain || l.origin == local_origin::function))
                report(severity::warning, l.at, rule::unused_local,
                       std::string(l.origin == local_origin::function ? "unused local function '"
                                                                      : "unused local '") +
                           l.name + "'");
        scopes_.pop_back();
    }

    // Searches from the innermost scope outwards and, within a scope, from the latest declaration
    // back, so a second `local x` hides the first. The pointer is good only until the next
    // declaration or scope change, which may move the vectors.
    active_local *find_local(const std::string &n) {
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
            for (auto l = scope->rbegin(); l != scope->rend(); ++l)
                if (l->name == n)
                    return &*l;
        return nullptr;
    }

    // Adds the local to the innermost scope and returns its id. Callers must have read the initial
    // values first where Lua does, since the name is visible from here on. `caches_itself` is for
    // `local print = print`, which shadows nothing of a different meaning.
    int declare(const token &n, local_origin origin, bool set, bool caches_itself = false) {
        int id = next_local_++;
        if (static_cast<size_t>(id) >= learnt_.locals.size())
            learnt_.locals.resize(static_cast<size_t>(id) + 1);
        std::string text(n.text);
        if (out_ && api_names_.count(text) && !caches_itself)
            report(severity::warning, where(n), rule::shadowed_api_name,
                   "local '" + text + "' shadows the script API's '" + text + "'");
        scopes_.back().push_back({id, text, where(n), origin, function_, loop_depth_, set});
        return id;
    }

    // The kind a local holds wherever it is read: what every value given to
    // it agrees on (the previous pass's knowledge; none in the first).
    std::string kind_of_local(int id) const {
        // In the first pass `known_` is empty, so each local reads as unknown.
        if (static_cast<size_t>(id) >= known_.locals.size())
            return "";
        const local_info &info = known_.locals[static_cast<size_t>(id)];
        return info.conflict ? "" : info.kind;
    }

    // Merges one more value into what this pass learns. An unknown kind followed by "number" is a
    // conflict too, because the local cannot then be said to hold only numbers.
    void assign_local(int id, const std::string &kind) {
        local_info &info = learnt_.locals[static_cast<size_t>(id)];
        if (!info.assigned) {
            info.assigned = true;
            info.kind = kind;
        } else if (info.kind != kind) {
            info.conflict = true;
        }
    }

    // ---- blocks and statements ------------------------------------------------
    bool block_end() const {
        // Tells where a block stops but not whether that token belongs there; the caller checks it
        // with expect().
        return peek().kind == token_kind::eof || is("end") || is("else") || is("elseif") || is("until");
    }

    void block() {
        while (!block_end()) {
            if (is("return")) {
                take();
                if (!block_end() && !is(";"))
                    expression_list();
                if (is(";"))
                    take();
                // Lua allows `return` only as the last statement of a block. Leaving here means
                // that anything after it other than the block's closing token fails in the caller.
                return;
            }
            statement();
        }
    }

    void scoped_block() {
        open_scope();
        block();
        close_scope();
    }

    void loop_body() {
        ++loop_depth_;
        scoped_block();
        --loop_depth_;
    }

    void statement() {
        if (is(";") || is("break")) {
            take();
        } else if (is("if")) {
            take();
            // The condition is read before the scope opens, so it cannot see the locals of the
            // branch.
            read_test(expression());
            expect("then");
            scoped_block();
            while (is("elseif")) {
                take();
                read_test(expression());
                expect("then");
                scoped_block();
            }
            if (is("else")) {
                take();
                scoped_block();
            }
            expect("end");
        } else if (is("while")) {
            take();
            // The condition runs again after each round of the body, so it counts as inside the
            // loop. In `local x while not x do x = f() end` the read of x is one level deeper than
            // its declaration and gives no used-before-set warning.
            ++loop_depth_;
            read_test(expression());
            --loop_depth_;
            expect("do");
            loop_body();
            expect("end");
        } else if (is("do")) {
            take();
            scoped_block();
            expect("end");
        } else if (is("for")) {
            for_statement();
        } else if (is("repeat")) {
            take();
            // The level stays raised through the `until` test, which like the body runs once a
            // round.
            ++loop_depth_;
            open_scope(); // `until` sees the body's locals
            block();
            expect("until");
            read_test(expression());
            close_scope();
            --loop_depth_;
        } else if (is("function")) {
            function_statement();
        } else if (is("local")) {
            take();
            if (is("function")) {
                take();
                const token &n = name();
                // Declared before the body is read, so that the function can call itself. Such a
                // call counts as a read, so a function used only by itself is not reported as
                // unused.
                int id = declare(n, local_origin::function, true);
                assign_local(id, "function");
                function_body(false);
            } else {
                local_statement();
            }
        } else {
            expression_statement();
        }
    }

    void for_statement() {
        take();
        const token &first = name();
        if (is("=")) {
            take();
            // Start, limit and step are read before the loop variable exists: in `for i = i, 10`
            // the second i is the outer one.
            read_value(expression());
            expect(",");
            read_value(expression());
            if (is(",")) {
                take();
                read_value(expression());
            }
            expect("do");
            open_scope();
            // The variable gets a scope of its own around the body's scope, so a `local i` in the
            // body hides it and does not join it.
            assign_local(declare(first, local_origin::loop, true), "number");
            loop_body();
            close_scope();
            expect("end");
            return;
        }
        std::vector<const token *> names{&first};
        while (is(",")) {
            take();
            names.push_back(&name());
        }
        expect("in");
        expression_list();
        expect("do");
        open_scope();
        // What an iterator gives is not followed, so each variable of a generic `for` is assigned
        // the unknown kind.
        for (const token *n : names)
            assign_local(declare(*n, local_origin::loop, true), "");
        loop_body();
        close_scope();
        expect("end");
    }

    // Walks the dotted name, reading each part except the last, which is written. For `function
    // a.b:c()` it reads a, then the field b, then writes the field c; the colon ends the path and
    // gives the body a `self`.
    void function_statement() {
        take();
        const token &first = name();
        value target;
        target.pending = value::step::name;
        target.name = std::string(first.text);
        target.at = where(first);
        bool method = false;
        while (is(".") || is(":")) {
            method = is(":");
            take();
            const token &field = name();
            if (!method && global_by_name(target, field))
                continue;
            read_value(target);
            step_field(target, field);
            if (method)
                break;
        }
        value function_value;
        function_value.kind = "function";
        function_value.function_literal = true;
        write_value(target, function_value);
        function_body(method);
    }

    void local_statement() {
        std::vector<const token *> names{&name()};
        while (is(",")) {
            take();
            names.push_back(&name());
        }
        // All values are read before any name is declared, so in `local x = x` the right-hand x is
        // the outer local or the global.
        std::vector<value> values;
        if (is("=")) {
            take();
            values = expression_list();
        }
        for (size_t i = 0; i < names.size(); ++i) {
            std::string text(names[i]->text);
            // True only for a bare global of the same name; `local f = f or g` does not count, as
            // the value of an operator carries no global name.
            bool caches = i < values.size() && values[i].global == text;
            std::string kind = kind_given(values, i);
            // A last call or `...` fills the remaining names. `local a, b = f()` sets both, while
            // `local a, b = 1` leaves b unset, so reading b before assigning it can be reported.
            bool set = i < values.size() || (!values.empty() && values.back().multi);
            int id = declare(*names[i], local_origin::plain, set, caches);
            if (set)
                assign_local(id, kind);
        }
    }

    // The kind the i-th of several targets gets from `values`.
    static std::string kind_given(const std::vector<value> &values, size_t i) {
        // Only the last value can spread over several targets. For `a, b, c = 1, f()` with f
        // giving {"string", "integer"}: a is "number", b takes result 0, "string", and c takes
        // result 1, which becomes "number". Targets past the known results are unknown; without a
        // spreading value they are nil.
        if (values.empty())
            return "nil";
        if (i + 1 < values.size() || (i + 1 == values.size() && !values.back().multi))
            return values[i].kind;
        if (i >= values.size() - 1 && values.back().multi) {
            size_t r = i - (values.size() - 1);
            return r < values.back().results.size() ? expression_kind(values.back().results[r]) : "";
        }
        return "nil";
    }

    void expression_statement() {
        // Reads the first expression without settling its last step. If `=` or `,` follows, it is
        // a target; if not, a step still pending means a bare `x` or `a.b`, which is no statement
        // in Lua.
        value first = suffixed_expression();
        if (!is("=") && !is(",")) {
            // A call statement: the call was read already.
            if (first.pending != value::step::none)
                throw parse_failure{};
            return;
        }
        std::vector<value> targets{first};
        while (is(",")) {
            take();
            targets.push_back(suffixed_expression());
        }
        expect("=");
        // The values are read before any target is written, so in `x = x + 1` the read sees x as
        // it was before this statement.
        std::vector<value> values = expression_list();
        for (size_t i = 0; i < targets.size(); ++i) {
            value given;
            given.kind = kind_given(values, i);
            // Literal facts are carried over only for a value standing directly across from its
            // target, not for one that comes out of a spreading call.
            if (i < values.size()) {
                given.function_literal = values[i].function_literal;
                given.string_literal = values[i].string_literal;
                given.text = values[i].text;
            }
            write_value(targets[i], given);
        }
    }

    // ---- functions ------------------------------------------------------------
    void function_body(bool method) {
        // Both are saved and put back because functions nest. The loop depth starts again at 0: a
        // loop around the function says nothing about the order of reads and writes inside it.
        int outer_function = function_;
        int outer_loops = loop_depth_;
        function_ = next_function_++;
        loop_depth_ = 0;
        open_scope();
        if (method) {
            // The hidden first parameter of a colon method has no token in the text, so one is
            // made at the current position, the opening parenthesis. As a parameter it is never
            // reported as unused.
            token self{token_kind::name, "self", {}, peek().line, peek().column};
            assign_local(declare(self, local_origin::parameter, true), "");
        }
        expect("(");
        while (!is(")")) {
            if (is("...")) {
                take();
                break;
            }
            assign_local(declare(name(), local_origin::parameter, true), "");
            if (!is(","))
                break;
            take();
        }
        expect(")");
        block();
        expect("end");
        close_scope();
        function_ = outer_function;
        loop_depth_ = outer_loops;
    }

    // ---- expressions ----------------------------------------------------------
    std::vector<value> expression_list() {
        std::vector<value> values{expression()};
        read_value(values.back());
        while (is(",")) {
            take();
            values.push_back(expression());
            read_value(values.back());
        }
        return values;
    }

    // Reads operators that bind tighter than `limit`. The value returned may still have a pending
    // step: the caller settles it with read_value(), or with read_test() when only its truth
    // matters.
    value expression(int limit = 0) {
        value left;
        if (is("not") || is("-") || is("#")) {
            std::string op(take().text);
            value operand = expression(unary_priority);
            if (op == "not")
                read_test(operand);
            else
                read_value(operand);
            // A minus gives a number only for a number operand; for other kinds the result stays
            // unknown, since a metamethod could give anything.
            if (op == "not")
                left.kind = "boolean";
            else if (op == "#" || operand.kind == "number")
                left.kind = "number";
        } else {
            left = simple_expression();
        }
        while (const priority *p = binary_of(peek())) {
            // In `a - b - c` the right side is read with limit 6, the second minus has left
            // priority 6 and stops there, giving (a - b) - c. In `a ^ b ^ c` the limit is 9, the
            // second ^ has 10 and is taken inside, giving a ^ (b ^ c).
            if (p->left <= limit)
                break;
            const token &op = take();
            if (op.text == "and" || op.text == "or")
                read_test(left); // `table.unpack or unpack`: a field tested for, not used
            else
                read_value(left);
            value right = expression(p->right);
            read_value(right);
            left = binary_result(op, left, right);
        }
        return left;
    }

    // The result starts out unknown and gets a kind only where the operator or both operands
    // settle it. `and` and `or` may give either side, so they keep a kind only when the two sides
    // agree.
    value binary_result(const token &op, const value &left, const value &right) {
        value result;
        std::string_view o = op.text;
        if (o == "..")
            result.kind = "string";
        else if (o == "==" || o == "~=" || o == "<" || o == "<=" || o == ">" || o == ">=")
            result.kind = "boolean";
        else if (o == "and" || o == "or")
            result.kind = left.kind == right.kind ? left.kind : "";
        else if (left.kind == "number" && right.kind == "number")
            result.kind = "number";
        else if (const char *meta = metamethod_of(o)) {
            // Only the left operand's class is searched, with the right operand as the single
            // parameter. The first form that accepts it names the result; with no match the kind
            // stays unknown and nothing is reported.
            auto cls = cx_.api.classes.find(left.kind);
            if (cls != cx_.api.classes.end()) {
                auto found = cls->second.operators.find(meta);
                if (found != cls->second.operators.end())
                    for (const api_form &f : found->second.forms)
                        if (f.params.size() == 1 && kind_accepts(f.params[0], right.kind) && !f.results.empty()) {
                            result.kind = expression_kind(f.results[0]);
                            break;
                        }
            }
        }
        return result;
    }

    value simple_expression() {
        const token &k = peek();
        value v;
        if (k.kind == token_kind::number) {
            take();
            v.kind = "number";
        } else if (k.kind == token_kind::string) {
            take();
            v.kind = "string";
            v.string_literal = true;
            v.text = k.value;
            v.at = where(k);
            // Kept because a global may be used through its name in a string;
            // report_unread_globals() spares globals whose name appears here.
            learnt_.literals.insert(k.value);
        } else if (is("nil")) {
            take();
            v.kind = "nil";
        } else if (is("true") || is("false")) {
            take();
            v.kind = "boolean";
        } else if (is("...")) {
            take();
            v.multi = true;
        } else if (is("{")) {
            table_constructor();
            v.kind = "table";
        } else if (is("function")) {
            take();
            function_body(false);
            v.kind = "function";
            v.function_literal = true;
        } else {
            v = suffixed_expression();
        }
        return v;
    }

    void table_constructor() {
        expect("{");
        while (!is("}")) {
            if (is("[")) {
                take();
                read_value(expression());
                expect("]");
                expect("=");
                read_value(expression());
            } else if (peek().kind == token_kind::name && is("=", 1)) {
                // In `{x = 1}` the x is a key and not a variable, so it is skipped without
                // counting as a read. The look one token ahead tells this from `{x}`, which does
                // read x.
                take();
                take();
                read_value(expression());
            } else {
                read_value(expression());
            }
            if (!is(",") && !is(";"))
                break;
            take();
        }
        expect("}");
    }

    value suffixed_expression() {
        value v;
        if (is("(")) {
            take();
            v = expression();
            // Reading at once leaves no pending step, so `(x) = 1` is refused by write_value(), as
            // Lua refuses it.
            read_value(v);
            expect(")");
            v.multi = false; // parentheses keep one value
            v.results.clear();
            v.results_known = false;
            // A parenthesised value keeps its kind but no longer stands for a bare name, and calls
            // through it are not checked against known forms.
            v.local = -1;
            v.global.clear();
            v.callable = nullptr;
        } else {
            const token &n = name();
            v.pending = value::step::name;
            v.name = std::string(n.text);
            v.at = where(n);
        }
        // Each suffix first settles the step before it. For `a.b.c(1)`: `.b` reads a, `.c` reads
        // the field b, and the parenthesis reads the field c and makes the call. The very last
        // step stays pending for the caller.
        for (;;) {
            if (is(".")) {
                take();
                const token &field = name();
                if (global_by_name(v, field))
                    continue;
                read_value(v);
                step_field(v, field);
            } else if (is("[")) {
                take();
                read_value(v);
                value key = expression();
                read_value(key);
                expect("]");
                // A fresh value, so nothing known of the table is carried over to the element. The
                // index step is neither checked when read nor when written, but it does make the
                // expression assignable.
                value indexed;
                indexed.pending = value::step::index;
                v = indexed;
            } else if (is(":")) {
                take();
                const token &method = name();
                read_value(v);
                v = method_call(v, method);
            } else if (is("(") || is("{") || peek().kind == token_kind::string) {
                read_value(v);
                text_position at = where(peek());
                v = call(v, at);
            } else {
                return v;
            }
        }
    }

    // The arguments of a call: their kinds, and whether the last gives any
    // number of values.
    struct arguments {
        // Can be longer or shorter than `values`, as a last call is replaced by its results; use
        // `values` for the literals as written.
        std::vector<std::string> kinds;
        std::vector<value> values;
        bool open = false;
    };

    // Also handles the short forms `f"x"` and `f{...}`. For `f(1, g())` with g giving {"string",
    // "integer"} the kinds become number, string, number and the list is closed. If g is unknown,
    // only number is left and `open` says that more may follow.
    arguments call_arguments() {
        arguments args;
        if (peek().kind == token_kind::string) {
            const token &s = take();
            learnt_.literals.insert(s.value);
            value v;
            v.kind = "string";
            v.string_literal = true;
            v.text = s.value;
            v.at = where(s);
            args.values.push_back(v);
        } else if (is("{")) {
            table_constructor();
            value v;
            v.kind = "table";
            args.values.push_back(v);
        } else {
            expect("(");
            if (!is(")"))
                args.values = expression_list();
            expect(")");
        }
        for (const value &v : args.values)
            args.kinds.push_back(v.kind);
        args.open = !args.values.empty() && args.values.back().multi;
        if (args.open) {
            args.kinds.pop_back();
            // A last call of a known form gives its results, no more.
            if (args.values.back().results_known) {
                for (const std::string &r : args.values.back().results)
                    args.kinds.push_back(expression_kind(r));
                args.open = false;
            }
        }
        return args;
    }

    // The arguments are read even when the callee is unknown: their tokens have to be passed, and
    // the names in them are reads to be counted and checked.
    value call(const value &callee, text_position at) {
        arguments args = call_arguments();
        value result;
        result.multi = true;
        if (!callee.callable)
            return result;
        note_targets(callee, args);
        const api_form *form = check_call(*callee.callable, callee.callable_name, args, at);
        if (form) {
            // Only a form that was told for certain fixes the results; otherwise the result stays
            // open, so one bad call does not lead to further findings on its value.
            result.results = form->results;
            result.results_known = true;
            result.kind = form->results.empty() ? "nil" : expression_kind(form->results[0]);
        }
        return result;
    }

    value method_call(const value &object, const token &method) {
        text_position at = where(method);
        std::string name(method.text);
        auto cls = cx_.api.classes.find(object.kind);
        if (cls == cx_.api.classes.end()) {
            // Nothing can be checked on an object that is of no known class, but the arguments
            // must still be read past.
            call_arguments();
            value result;
            result.multi = true;
            return result;
        }
        auto found = cls->second.methods.find(name);
        if (found == cls->second.methods.end()) {
            std::set<std::string> names;
            for (const auto &[m, f] : cls->second.methods)
                names.insert(m);
            report(severity::error, at, rule::unknown_method, object.kind + " has no method '" + name + "'", name,
                   closest_name(name, names));
            call_arguments();
            value result;
            result.multi = true;
            return result;
        }
        value callee;
        callee.callable = &found->second;
        callee.callable_name = object.kind + ":" + name;
        return call(callee, at);
    }

    // The form a call takes; null when none fits (reported) or when which
    // one cannot be told.
    const api_form *check_call(const api_callable &c, const std::string &callee, const arguments &args,
                               text_position at) {
        // Sorts out forms by count first and by kind second, so that the message names the real
        // mismatch. An open list rules out only the forms with fewer parameters than the arguments
        // already known.
        std::vector<const api_form *> by_count;
        for (const api_form &f : c.forms)
            if (args.open ? f.params.size() >= args.kinds.size() : f.params.size() == args.kinds.size())
                by_count.push_back(&f);
        if (by_count.empty()) {
            report(severity::error, at, rule::argument_count,
                   callee + " takes " + count_text(c.forms) + ", not " + std::to_string(args.kinds.size()) +
                       (args.open ? " or more" : ""));
            return nullptr;
        }
        std::vector<const api_form *> fitting;
        for (const api_form *f : by_count) {
            bool fits = true;
            for (size_t i = 0; i < args.kinds.size() && fits; ++i)
                fits = kind_accepts(f->params[i], args.kinds[i]);
            if (fits)
                fitting.push_back(f);
        }
        if (fitting.empty()) {
            std::string forms;
            for (const api_form *f : by_count)
                forms += (forms.empty() ? "" : " or ") + params_text(f->params);
            report(severity::error, at, rule::argument_kinds,
                   "no form of " + callee + " takes " + params_text(args.kinds) + "; it takes " + forms);
            return nullptr;
        }
        // Several forms may fit when an argument suits more than one. If they all give the same
        // results the first can stand for them; if not, the result is unknown and nothing is
        // reported.
        for (const api_form *f : fitting)
            if (f->results != fitting[0]->results)
                return nullptr;
        return fitting[0];
    }

    // String literals naming targets: the first argument of the firing
    // functions, the name searched for by targetname.
    void note_targets(const value &callee, const arguments &args) {
        // Notes are taken in the reporting pass only; otherwise each target would be listed once
        // per pass.
        if (!out_)
            return;
        // The position of the name among the arguments. Other callees get 99, past the end of an
        // ordinary argument list, so the bounds test below drops them.
        // `FindEntityByTargetname(nil, "door")` gives index 1 and notes "door".
        size_t index = callee.callable_name == "FireTargets" || callee.callable_name == "FireTargetsDelayed" ? 0
                       : callee.callable_name == "FindEntityByTargetname"                                    ? 1
                                                                                                             : 99;
        if (index < args.values.size() && args.values[index].string_literal)
            out_->fired_targets.push_back({args.values[index].text, args.values[index].at});
    }

    // ---- reading and writing names and fields ----------------------------------
    bool script_writes(const std::string &global) const {
        // Asks the previous pass, so a global assigned further down the script, or in a function
        // body read later, already counts as written.
        auto found = known_.globals.find(global);
        return found != known_.globals.end() && found->second.writes > 0;
    }

    // `_G.name`, not yet read: the global `name`.
    bool global_by_name(value &v, const token &field) {
        // Turns a pending `_G` into the pending global itself, without reading `_G`. This matters
        // because a read of `_G`, as in `_G[key]`, marks the script's globals as hidden. A local
        // named `_G` is left alone.
        if (v.pending != value::step::name || v.name != globals_table || find_local(v.name))
            return false;
        v.name = std::string(field.text);
        v.at = where(field);
        return true;
    }

    // Takes the field step `.field` of an already read value.
    void step_field(value &v, const token &field) {
        // The value must have been read, since its kind and global name are taken from that read.
        // The new value has no global name of its own, so in `T.a.b` only `a` is treated as a
        // field of the global table T.
        value next;
        next.pending = value::step::field;
        next.name = std::string(field.text);
        next.at = where(field);
        next.base_kind = v.kind;
        next.base_global = v.global;
        next.base_is_global = !v.global.empty() && v.local < 0;
        v = next;
    }

    void read_value(value &v) { read_value_at(v); }
    void read_value(value &&v) { read_value_at(v); }

    // A read whose value is only tested for truth: a library field that is
    // missing there is asked about, not misspelt.
    void read_test(value &v) {
        // Covers only the last step, as the earlier ones were read while the suffixes were
        // followed. `if table.unpack then` asks whether the field is there; in `if table.unpack.x
        // then` the read of `table.unpack` is an ordinary use.
        testing_ = true;
        read_value_at(v);
        testing_ = false;
    }
    void read_test(value &&v) { read_test(v); }

    void read_value_at(value &v) {
        // The step is cleared before it is carried out, so reading the same value again does
        // nothing and each mention counts once.
        value::step step = v.pending;
        v.pending = value::step::none;
        if (step == value::step::name)
            read_name(v);
        else if (step == value::step::field)
            read_field(v);
    }

    void read_name(value &v) {
        if (active_local *l = find_local(v.name)) {
            ++l->reads;
            // Warns only in the declaring function at the declaring loop depth. A closure may run
            // after the local is set, and an earlier round of a loop may have set it. One warning
            // per local is enough.
            if (out_ && !l->set && !l->reported_unset && l->function == function_ && l->loop_depth == loop_depth_) {
                l->reported_unset = true;
                report(severity::warning, v.at, rule::local_used_before_set,
                       "local '" + v.name + "' is used before it is set");
            }
            v.local = l->id;
            v.kind = kind_of_local(l->id);
            return;
        }
        v.global = v.name;
        // Noted when read, and acted on from the next pass on through `known_`, so a `require`
        // near the end also covers the globals used before it.
        if (v.name == globals_table || hides_globals(v.name))
            learnt_.hidden_globals = true;
        ++learnt_.globals[v.name].reads;
        if (out_ && !cx_.state_globals.count(v.name) && !script_writes(v.name) && !known_.hidden_globals)
            report_unknown_global(v);
        // A global the script assigns goes by the kinds given to it. Returning here keeps the
        // API's callable off it, so calls of a replacement function are not checked against the
        // API's forms.
        if (script_writes(v.name)) {
            const local_info &k = known_.globals.at(v.name).kind;
            v.kind = k.conflict ? "" : k.kind;
            return;
        }
        auto function = cx_.api.functions.find(v.name);
        if (function != cx_.api.functions.end()) {
            v.callable = &function->second;
            v.callable_name = v.name;
            v.kind = "function";
        }
        // A class name can be called to construct an object, so its constructors are the forms
        // such a call is checked against.
        auto cls = cx_.api.classes.find(v.name);
        if (cls != cx_.api.classes.end()) {
            v.callable = &cls->second.constructors;
            v.callable_name = v.name;
        }
    }

    void report_unknown_global(const value &v) {
        // A close known name makes a misspelling likely, so it is an error; without one the global
        // may come from elsewhere, and it is a warning.
        std::string near = suggest_global(v.name);
        report(near.empty() ? severity::warning : severity::error, v.at, rule::unknown_global,
               "unknown global '" + v.name + "'", v.name, near);
    }

    std::string suggest_global(const std::string &name) {
        // Built at the first unknown global and kept for the rest of the pass. This holds because
        // `known_` and the context do not change while a pass runs.
        if (!suggester_) {
            std::set<std::string> known = cx_.state_globals;
            for (const auto &[g, info] : known_.globals)
                if (info.writes > 0)
                    known.insert(g);
            suggester_ = std::make_unique<name_suggester>(known);
        }
        return suggester_->closest(name);
    }

    // The fields a global table has: the API's, the VM library's, the
    // script's own.
    bool table_has(const std::string &table, const std::string &field, std::set<std::string> *names) const {
        // Gathers every API and library field into `names`, if given, for the suggestion. Fields
        // the script itself writes make the answer true but are not offered as suggestions.
        bool found = false;
        auto api = cx_.api.tables.find(table);
        if (api != cx_.api.tables.end())
            for (const auto &[f, c] : api->second) {
                found |= f == field;
                if (names)
                    names->insert(f);
            }
        auto library = cx_.state_tables.find(table);
        if (library != cx_.state_tables.end()) {
            found |= library->second.count(field) > 0;
            if (names)
                names->insert(library->second.begin(), library->second.end());
        }
        return found || known_.table_fields.count(table + "." + field) > 0;
    }

    bool known_table(const std::string &global) const {
        // Once the script assigns to the table's name, the table may be another one, so its fields
        // are no longer checked.
        return !script_writes(global) && (cx_.api.tables.count(global) || cx_.state_tables.count(global));
    }

    void read_field(value &v) {
        std::string field = v.name;
        bool tested = testing_;
        if (v.base_is_global && known_table(v.base_global)) {
            std::set<std::string> names;
            if (!table_has(v.base_global, field, &names)) {
                // A library table may gain fields from code the text does not show.
                bool library = !cx_.api.tables.count(v.base_global);
                // Only library tables are excused here. A field missing from an API table is
                // reported even in a test or with hidden globals.
                if (library && (tested || known_.hidden_globals))
                    return;
                report(severity::error, v.at, rule::unknown_field, v.base_global + " has no field '" + field + "'",
                       field, closest_name(field, names));
                return;
            }
            // An API function gains its forms here, so that the call following it can be checked.
            // A field that only the library table has keeps an unknown kind.
            auto api = cx_.api.tables.find(v.base_global);
            if (api != cx_.api.tables.end()) {
                auto function = api->second.find(field);
                if (function != api->second.end()) {
                    v.callable = &function->second;
                    v.callable_name = v.base_global + "." + field;
                    v.kind = "function";
                }
            }
            return;
        }
        // Values of unknown kind, and of kinds such as "table" that are no API class, end here
        // without a finding.
        auto cls = cx_.api.classes.find(v.base_kind);
        if (cls == cx_.api.classes.end())
            return;
        auto property = cls->second.properties.find(field);
        if (property != cls->second.properties.end()) {
            v.kind = expression_kind(property->second.kind);
            return;
        }
        if (cls->second.methods.count(field)) {
            v.kind = "function"; // a method read as a value; called with its object by hand
            return;
        }
        report(severity::error, v.at, rule::unknown_field, v.base_kind + " has no field '" + field + "'", field,
               member_suggestion(cls->second, field));
    }

    static std::string member_suggestion(const api_class &cls, const std::string &field) {
        std::set<std::string> names;
        for (const auto &[p, info] : cls.properties)
            names.insert(p);
        for (const auto &[m, f] : cls.methods)
            names.insert(m);
        return closest_name(field, names);
    }

    // Settles the pending step as a write. An element written by `t[k] = v` passes without a
    // check. No pending step means a call result or a parenthesised value.
    void write_value(value &target, const value &given) {
        if (target.pending == value::step::name)
            write_name(target, given);
        else if (target.pending == value::step::field)
            write_field(target, given);
        else if (target.pending == value::step::none)
            throw parse_failure{}; // not something Lua can assign to
        target.pending = value::step::none;
    }

    void write_name(const value &target, const value &given) {
        // A local hides a global of the same name, so the write must not be counted for the
        // global.
        if (active_local *l = find_local(target.name)) {
            l->set = true;
            assign_local(l->id, given.kind);
            return;
        }
        // Counted afresh in each pass. The rule for kinds is the one assign_local() has: the first
        // value fixes the kind and any other kind makes it a conflict.
        global_info &g = learnt_.globals[target.name];
        if (g.writes++ == 0)
            g.first_write = target.at;
        if (!g.kind.assigned) {
            g.kind.assigned = true;
            g.kind.kind = given.kind;
        } else if (g.kind.kind != given.kind) {
            g.kind.conflict = true;
        }
        g.function_value |= given.function_literal;
        if (out_ && api_names_.count(target.name))
            report(severity::warning, target.at, rule::replaced_api_name,
                   "assignment replaces the script API's '" + target.name + "'");
    }

    void write_field(const value &target, const value &given) {
        const std::string &field = target.name;
        // Recorded for the next pass, where table_has() finds it; `string.trim = f` thus makes
        // `string.trim` a known field even where it is read before this line.
        if (target.base_is_global)
            learnt_.table_fields.insert(target.base_global + "." + field);
        // Noted whatever the object is, known class or not, but only for a name written as a
        // literal.
        if (field == "targetname" && given.string_literal && out_)
            out_->assigned_targetnames.insert(given.text);
        // From here on only fields of API classes are checked, in this order: the field exists,
        // may be written, and accepts the kind given.
        auto cls = cx_.api.classes.find(target.base_kind);
        if (cls == cx_.api.classes.end())
            return;
        auto property = cls->second.properties.find(field);
        if (property == cls->second.properties.end())
            report(severity::error, target.at, rule::unknown_field,
                   target.base_kind + " has no field '" + field + "' to write", field,
                   member_suggestion(cls->second, field));
        else if (!property->second.writable)
            report(severity::error, target.at, rule::read_only_field, target.base_kind + "." + field + " is read-only");
        else if (!kind_accepts(property->second.kind, given.kind == "nil" ? "nil" : expression_kind(given.kind)))
            report(severity::error, target.at, rule::field_kind,
                   target.base_kind + "." + field + " takes " + property->second.kind + ", not " + given.kind);
    }

    // Globals given one value that is not a function, and read nowhere: not
    // by the script, not by name in a string (timers, use keys), not by a
    // level file, not by code the text does not show.
    void report_unread_globals() {
        // Must run after the whole chunk is read, as a read may follow the write or stand in a
        // later function. The counts are this pass's own, while the literals and the hidden flag
        // come from the pass before.
        for (const auto &[name, g] : learnt_.globals) {
            if (g.writes > 0 && out_)
                out_->defined_globals.insert(name);
            if (g.writes != 1 || g.reads > 0 || g.function_value || known_.literals.count(name) ||
                known_.hidden_globals || cx_.level_uses.count(name) || api_names_.count(name))
                continue;
            report(severity::warning, g.first_write, rule::unread_global, "global '" + name + "' is set but never read");
        }
    }

    const std::vector<token> &t_;
    size_t p_ = 0;
    const lint_context &cx_;
    const knowledge &known_;
    knowledge &learnt_;
    lint_result *out_;
    std::set<std::string> api_names_;
    // The innermost scope is at the back. A function body's scopes lie on top of those around it,
    // which is how outer locals stay visible.
    std::vector<std::vector<active_local>> scopes_;
    std::unique_ptr<name_suggester> suggester_;
    // Never reduced when a scope closes: ids must stay unique over the whole script.
    int next_local_ = 0;
    int function_ = 0;
    int next_function_ = 0;
    int loop_depth_ = 0;
    // True only while read_test() settles a step; read_field() looks at it.
    bool testing_ = false;
};

// `assigned` is left out because only the kind and the conflict flag affect what the next pass
// sees for a local.
bool same_kind(const local_info &a, const local_info &b) { return a.conflict == b.conflict && a.kind == b.kind; }

bool same_kinds(const knowledge &a, const knowledge &b) {
    if (a.locals.size() != b.locals.size() || a.globals.size() != b.globals.size() ||
        !std::equal(a.locals.begin(), a.locals.end(), b.locals.begin(), same_kind))
        return false;
    // Both maps are sorted by name and have the same size, so walking them side by side pairs
    // equal names, and the first difference decides.
    for (auto i = a.globals.begin(), j = b.globals.begin(); i != a.globals.end(); ++i, ++j)
        if (i->first != j->first || !same_kind(i->second.kind, j->second.kind))
            return false;
    return true;
}

} // namespace

// Reads the script several times without reporting until the kinds stop changing, then once more
// to report. The order is needed because a finding may depend on something further down the
// script.
lint_result lint_script(std::string_view text, const lint_context &context) {
    lint_result result;
    std::vector<token> tokens = lex_lua(text);
    try {
        knowledge known;
        for (int pass = 0; pass < max_learning_passes; ++pass) {
            knowledge learnt;
            reader(tokens, context, known, learnt, nullptr).chunk();
            // A kind moves one step along a chain per pass. In `local a = 1 local b = a local c =
            // b` the first pass learns a, the second b and the third c; the fourth sees no change.
            // The first pass has nothing earlier to compare with.
            bool settled = pass > 0 && same_kinds(known, learnt);
            known = std::move(learnt);
            if (settled)
                break;
        }
        // The reporting pass knows the whole script as the last learning
        // pass saw it, the kinds of locals as they settled.
        knowledge counted;
        // Writes into a separate object, because the reader keeps consulting `known` while it
        // counts, and counts added to the old ones would be doubled.
        reader(tokens, context, known, counted, &result).chunk();
        result.parsed = true;
    } catch (const parse_failure &) {
        // Findings made before the failure are dropped, as they rest on a script that was only
        // partly read.
        result = lint_result{};
    }
    return result;
}

} // namespace mscheck
