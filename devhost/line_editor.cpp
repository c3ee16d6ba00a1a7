// line_editor.cpp - libedit's readline interface in its callback form, so
// the frame loop never blocks on a half-typed line.
#include "line_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <editline/readline.h>
#include <unistd.h>

namespace devhost {

namespace {

// The readline interface calls plain functions: these reach the one editor.
LineEditor::LineHandler *active_handler = nullptr;
std::function<std::vector<std::string>()> *active_names = nullptr;
bool input_ended = false;

// Ctrl-D, the terminal's end-of-file key. In the mode libedit sets, a Linux
// terminal hands the key over as a NUL byte, which has no other use on an
// empty line.
constexpr int end_of_file_key = 4;
constexpr int end_of_file_as_set = 0;

// The editor's reads go through here: in its callback form libedit drops
// Ctrl-D on an empty line (and the terminal's end) without a call, so they
// are seen on the way in.
int read_key(FILE *stream) {
    unsigned char c = 0;
    if (input_ended || ::read(fileno(stream), &c, 1) != 1) {
        input_ended = true;
        return EOF;
    }
    if ((c == end_of_file_key || c == end_of_file_as_set) && rl_end == 0) {
        input_ended = true;
        return EOF;
    }
    return c;
}

void on_line(char *line) {
    std::optional<std::string> text;
    if (line) {
        text = line;
        if (*line)
            add_history(line);
        std::free(line);
    }
    if (active_handler)
        (*active_handler)(std::move(text));
}

// Completion of the first word among the command names; the matches are
// handed over in malloc'd copies, as readline frees them.
char *next_name(const char *start, int state) {
    static std::vector<std::string> names;
    static size_t next = 0;
    if (state == 0) {
        names = active_names ? (*active_names)() : std::vector<std::string>{};
        next = 0;
    }
    const size_t length = std::strlen(start);
    while (next < names.size()) {
        const std::string &name = names[next++];
        if (name.compare(0, length, start) == 0)
            return strdup(name.c_str());
    }
    return nullptr;
}

} // namespace

LineEditor::LineEditor(const char *prompt, LineHandler handler, std::function<std::vector<std::string>()> names) {
    active_handler = new LineHandler(std::move(handler));
    active_names = new std::function<std::vector<std::string>()>(std::move(names));
    rl_getc_function = read_key; // before the editor starts: it takes the function then
    rl_completion_entry_function = next_name;
    input_ended = false;
    using_history();
    rl_callback_handler_install(prompt, on_line);
}

LineEditor::~LineEditor() {
    rl_callback_handler_remove();
    delete active_handler;
    delete active_names;
    active_handler = nullptr;
    active_names = nullptr;
}

bool LineEditor::available() { return true; }

void LineEditor::feed() {
    if (!input_ended)
        rl_callback_read_char();
    if (input_ended && active_handler)
        (*active_handler)(std::nullopt);
}

} // namespace devhost
