// console_input.h - the operator's console on standard input: typed lines
// join the console queue as the operator's and run at the next frame, as the
// engine's console runs what is typed into it.
//
// Call order: make it once the console exists, call serve() once a frame
// (it waits up to the time given for input, so real-time frames stay
// responsive to keys), read quit_requested() after the frame.
//
// On a terminal the line editor (libedit) gives editing, history and command
// names on Tab; from a pipe or file lines are read as they are, a "\r\n"
// line end taken as "\n". A build without the line editor (Windows, whose
// console edits the line itself) reads a terminal as a pipe. The end of
// the input (Ctrl-D) queues "quit" behind the lines before it, so all of
// them run first.
//
// Pitfalls: a line is the operator's: it may set the ms_ settings. A line
// longer than max_line is refused whole with a message, never cut into
// several.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace devhost {

class Console;
class LineEditor;

class ConsoleInput {
public:
    // Longest line taken; a typed line is far shorter, a longer one is a
    // file piped by mistake.
    static constexpr size_t max_line = 64 * 1024;

    // `fd` is read and never closed; `edit` asks for the line editor (a
    // terminal's).
    ConsoleInput(Console &console, int fd, bool edit);
    ~ConsoleInput();
    ConsoleInput(const ConsoleInput &) = delete;
    ConsoleInput &operator=(const ConsoleInput &) = delete;

    // Takes what input comes within `time` (none: only what is there).
    void serve(std::chrono::duration<float> time);
    bool ended() const { return ended_; }
    bool quit_requested() const { return quit_; }

private:
    void read_raw();
    void end_line(); // the raw line read so far is complete
    void take_line(std::string line);
    void end_input();

    Console &console_;
    int fd_;
    std::unique_ptr<LineEditor> editor_;
    std::string partial_; // a raw line not ended yet
    bool skipping_ = false; // the rest of a refused long line
    bool ended_ = false;
    bool quit_ = false;
};

} // namespace devhost
