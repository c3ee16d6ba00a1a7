// console_input.cpp - standard input into the console queue.
#include "console_input.h"

#include "console.h"
#include "line_editor.h"
#include "os/console_stream.h"

namespace devhost {

namespace {
// Only the line editor shows this; raw reading prints no prompt.
constexpr const char *prompt = "] ";
// The most one read_raw() call takes. A longer line gathers in partial_ over several calls.
constexpr size_t read_chunk = 4096;
} // namespace

ConsoleInput::ConsoleInput(Console &console, int fd, bool edit) : console_(console), fd_(fd) {
    // The handler holds this, so the object must exist whenever "quit" can run. The flag changes
    // when the queue runs the command, not when the line is read.
    console_.add_command(
        "quit", [this](const std::vector<std::string> &) { quit_ = true; },
        "quit: ends the dev host after this frame (so does the end of the console's input, Ctrl-D)");
    // available() has to be asked first: in a build without the editor, making one reports the end
    // of input at once, which would queue "quit".
    if (edit && LineEditor::available())
        editor_ = std::make_unique<LineEditor>(
            prompt,
            [this](std::optional<std::string> line) {
                if (line)
                    take_line(std::move(*line));
                else
                    end_input();
            },
            [this] { return console_.command_names(); });
}

// Defined here because the header only declares LineEditor, and unique_ptr needs the complete type
// to delete it.
ConsoleInput::~ConsoleInput() = default;

void ConsoleInput::serve(std::chrono::duration<float> time) {
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::duration_cast<clock::duration>(time);
    // The body runs at least once, so a time of zero still takes input that is already there.
    do {
        if (ended_)
            return;
        // Whole milliseconds, rounded towards zero: 0.4 ms left becomes a wait of 0, and a
        // deadline already passed is clamped to 0 too.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (os::input_wait(fd_, std::chrono::milliseconds(left > 0 ? left : 0)) != os::InputWait::ready)
            return; // the time is up (or the input cannot be waited on)
        if (editor_) {
            editor_->feed();
            if (ended_)
                editor_.reset(); // out of its callback: the terminal goes back to its own mode
        } else
            read_raw();
    } while (clock::now() < deadline);
}

void ConsoleInput::read_raw() {
    char buffer[read_chunk];
    long n = os::input_read(fd_, buffer, sizeof buffer);
    if (n < 0)
        return;
    // Zero bytes means end of file. A last line without a newline is queued first, so it runs
    // before the "quit" that end_input() adds.
    if (n == 0) {
        if (!partial_.empty())
            end_line();
        end_input();
        return;
    }
    for (long i = 0; i < n; ++i) {
        char c = buffer[i];
        if (c == '\n') {
            // end_line() reads skipping_, so the flag is cleared only afterwards; the other order
            // would queue an empty line for a refused one.
            end_line();
            skipping_ = false;
        } else if (!skipping_) {
            partial_ += c;
            // Checked after the append: 65536 bytes pass, the 65537th refuses the line, and the
            // rest is dropped up to its newline.
            if (partial_.size() > max_line) {
                console_.printf("devhost: a console line of over %zu bytes was refused\n", max_line);
                partial_.clear();
                skipping_ = true;
            }
        }
    }
}

void ConsoleInput::end_line() {
    // A Windows console, and a file written there, end lines with "\r\n";
    // the carriage return would stick to the line's last word.
    if (!partial_.empty() && partial_.back() == '\r')
        partial_.pop_back();
    if (!skipping_)
        take_line(std::move(partial_));
    // A moved-from string has unspecified contents, so it is emptied before the next line gathers
    // in it.
    partial_.clear();
}

void ConsoleInput::take_line(std::string line) {
    // Lines from the editor never pass read_raw()'s check, so the limit is applied here as well.
    if (line.size() > max_line) {
        console_.printf("devhost: a console line of over %zu bytes was refused\n", max_line);
        return;
    }
    console_.queue(line, LineOrigin::operator_input);
}

void ConsoleInput::end_input() {
    // The editor can report the end more than once; "quit" is queued only the first time.
    if (ended_)
        return;
    ended_ = true;
    console_.queue("quit", LineOrigin::operator_input);
}

} // namespace devhost
