// command_line.cpp - Windows command-line quoting and splitting, the same
// on every system (the Windows build compiles it too).
#include "os/command_line.h"

namespace os {

namespace {
bool needs_quotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Splitting state: the argument being built, whether one is open (so that
// "" yields an empty argument) and whether we are inside quotes.
struct Splitter {
    std::vector<std::string> arguments;
    std::string current;
    bool open = false;
    bool quoted = false;

    void finish() {
        if (open)
            arguments.push_back(current);
        current.clear();
        open = false;
    }
};

// Handles a run of `count` backslashes that ends at `next` (or at the end).
// Returns how many characters after the run were consumed (0 or 1).
std::size_t take_backslashes(Splitter &s, std::size_t count, std::string_view rest) {
    s.open = true;
    if (rest.empty() || rest.front() != '"') {
        s.current.append(count, '\\');
        return 0;
    }
    s.current.append(count / 2, '\\');
    if (count % 2 == 1) {
        s.current += '"';
        return 1;
    }
    return 0; // the quote itself is handled by the caller's next step
}

// Handles a double quote at the start of `rest`; returns characters consumed.
std::size_t take_quote(Splitter &s, std::string_view rest) {
    s.open = true;
    if (s.quoted && rest.size() > 1 && rest[1] == '"') {
        s.current += '"';
        return 2;
    }
    s.quoted = !s.quoted;
    return 1;
}
} // namespace

std::string quote_command_line_argument(std::string_view argument) {
    if (!needs_quotes(argument))
        return std::string(argument);
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        std::size_t copies = c == '"' ? backslashes * 2 + 1 : backslashes;
        out.append(copies, '\\');
        out += c;
        backslashes = 0;
    }
    // Backslashes before the closing quote are doubled so they stay literal.
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

std::string build_command_line(const std::vector<std::string> &arguments) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += quote_command_line_argument(arguments[i]);
    }
    return line;
}

std::vector<std::string> split_command_line(std::string_view line) {
    Splitter s;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (is_blank(c) && !s.quoted) {
            s.finish();
            ++i;
        } else if (c == '\\') {
            std::size_t run = line.find_first_not_of('\\', i);
            run = run == std::string_view::npos ? line.size() - i : run - i;
            i += run;
            i += take_backslashes(s, run, line.substr(i));
        } else if (c == '"') {
            i += take_quote(s, line.substr(i));
        } else {
            s.open = true;
            s.current += c;
            ++i;
        }
    }
    s.finish();
    return s.arguments;
}

} // namespace os
