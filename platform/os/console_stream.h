// console_stream.h - an operator's console on the standard streams: waiting
// for input with a time limit, reading what came, telling a terminal from a
// pipe or a file, and writing text out as the terminal shows it.
//
// Stands in for poll / read / isatty on a descriptor. On Windows, where a
// console, a pipe and a file cannot all be waited on alike, one reader
// thread per stream reads ahead into a bounded buffer, so a wait is the same
// short, bounded wait for all three; a Windows console hands over whole lines
// (it edits them itself) in UTF-8 whatever its code page, Ctrl-Z then Enter
// ending the input.
//
// Call order: input_wait() with the time a frame may spend, then
// input_read() when it said ready; repeat.
//
// Pitfalls:
//   - The stream is never closed here; on Windows its reader thread outlives
//     every caller (it may sit in a read the system cannot cancel) and ends
//     with the process.
//   - input_read() answering 0 is the end of the input, for good.
//   - A descriptor is one stream for the life of the process: on Windows
//     its reader stays bound to it, so one closed and opened again for
//     another stream would still read as the first.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace os {

enum class InputWait {
    ready,     // bytes (or the end of the input) can be read without blocking
    timed_out, // nothing came within the time
    failed,    // the stream cannot be waited on at all
};

// Waits up to `within` (zero: only looks) for input on descriptor `fd`.
InputWait input_wait(int fd, std::chrono::milliseconds within);

// Reads up to `size` bytes of what input_wait() found: their count, 0 at the
// end of the input, -1 when nothing could be read this time (interrupted;
// wait again).
long input_read(int fd, char *buffer, std::size_t size);

// True when `fd` (input or output) is an interactive terminal (a Windows
// console), not a pipe, a file or a device.
bool is_terminal(int fd);

// Writes `text` (UTF-8) to standard output and flushes it. A Windows
// console is handed the text as UTF-16, so it shows as meant whatever the
// console's code page (which is left as the operator set it); a pipe or a
// file, and every POSIX stream, gets the bytes as they are.
void standard_output_write(std::string_view text);

} // namespace os
