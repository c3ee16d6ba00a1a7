// line_editor.cpp - libedit's readline interface in its callback form, so
// the frame loop never blocks on a half-typed line.
#include "line_editor.h"

#include <cstdlib>
#include <cstring>
#include <editline/readline.h>

namespace devhost {

namespace {

// The readline interface calls plain functions: these reach the one editor.
LineEditor::LineHandler *active_handler = nullptr;
std::function<std::vector<std::string>()> *active_names = nullptr;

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
    rl_completion_entry_function = next_name;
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

void LineEditor::feed() { rl_callback_read_char(); }

} // namespace devhost
