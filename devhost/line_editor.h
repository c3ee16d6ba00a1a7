// line_editor.h - line editing and history on a terminal, from libedit.
//
// libedit keeps one editor per process (its readline interface has global
// state), so at most one LineEditor may exist at a time. feed() is called
// when the terminal has bytes to read; whole lines come out through the
// handler, and the end of input as a call with no line.
//
// Pitfalls: the terminal is in the editor's mode while the editor lives; the
// destructor gives it back, so end it before the process exits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devhost {

class LineEditor {
public:
    using LineHandler = std::function<void(std::optional<std::string> line)>;

    // `names` completes the first word on Tab (the console's commands).
    LineEditor(const char *prompt, LineHandler handler, std::function<std::vector<std::string>()> names);
    ~LineEditor();
    LineEditor(const LineEditor &) = delete;
    LineEditor &operator=(const LineEditor &) = delete;

    void feed(); // reads what the terminal has and edits with it

    // False in a build without the editor: the terminal is then read as a
    // pipe, and an editor must not be made.
    static bool available();
};

} // namespace devhost
