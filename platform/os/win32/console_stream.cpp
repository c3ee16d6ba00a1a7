// console_stream.cpp - Windows: a reader thread per stream reads ahead into
// a bounded buffer that the waits look at.
//
// A console handle is signalled by every key and mouse event, not only by a
// finished line, and an anonymous pipe cannot be waited on at all, so
// neither can be waited on the way a POSIX descriptor is polled. A blocking
// read on a thread of its own serves all of them alike (ReadConsoleW for a
// console, ReadFile for the rest). Output to a console goes as UTF-16 too.
#include "os/console_stream.h"

#include "os/wide_text.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace os {

namespace {

// How far the reader runs ahead of the caller: a file piped by mistake is
// read as fast as it is taken, never held whole.
constexpr std::size_t read_ahead = 64 * 1024;
constexpr DWORD read_chunk = 4096;
// Characters handed to the console in one call: it takes only so many.
constexpr std::size_t max_console_write = 16 * 1024;

struct Reader {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::mutex mutex;
    std::condition_variable changed;
    std::string pending;
    bool ended = false;
    std::wstring held_half; // the reader thread's own: see read_some()
};

// Ctrl-Z at the start of a console line: the end of the input, as a
// console's ReadFile would say with 0 bytes.
constexpr wchar_t console_end_key = 0x1a;

// One read: bytes from a pipe or a file as they are; typed text from a
// console in UTF-8 (read as UTF-16, so that what is typed arrives as typed
// whatever the console's code page). False at the end of the input.
bool read_some(Reader *reader, bool console, std::string &text) {
    if (!console) {
        char chunk[read_chunk];
        DWORD got = 0;
        // A broken pipe is the writer gone: the end of the input, as 0 bytes is.
        if (!ReadFile(reader->handle, chunk, sizeof chunk, &got, nullptr) || got == 0)
            return false;
        text.assign(chunk, got);
        return true;
    }
    wchar_t chunk[read_chunk];
    DWORD got = 0;
    if (!ReadConsoleW(reader->handle, chunk, read_chunk, &got, nullptr) || got == 0 || chunk[0] == console_end_key)
        return false;
    // A character beyond the first plane whose two halves fell into two
    // reads is converted once it is whole.
    std::wstring wide = reader->held_half + std::wstring(chunk, got);
    reader->held_half.clear();
    if (!wide.empty() && wide.back() >= 0xd800 && wide.back() <= 0xdbff) {
        reader->held_half = wide.back();
        wide.pop_back();
    }
    text = narrow(wide);
    return true;
}

void read_loop(Reader *reader) {
    DWORD mode = 0;
    const bool console = GetConsoleMode(reader->handle, &mode) != 0;
    std::string text;
    for (;;) {
        const bool more = read_some(reader, console, text);
        std::unique_lock<std::mutex> lock(reader->mutex);
        if (!more) {
            reader->ended = true;
            reader->changed.notify_all();
            return;
        }
        reader->pending += text;
        reader->changed.notify_all();
        reader->changed.wait(lock, [reader] { return reader->pending.size() < read_ahead; });
    }
}

// The reader of `fd`, started at the first call. A descriptor without a
// handle (standard input closed) reads as an input that has ended, as a
// read of it fails at once on POSIX. Readers are never freed: their thread
// may sit in a read for as long as the process lives.
Reader *reader_for(int fd) {
    static std::mutex readers_mutex;
    static std::map<int, Reader *> readers;
    std::lock_guard<std::mutex> lock(readers_mutex);
    auto found = readers.find(fd);
    if (found != readers.end())
        return found->second;
    auto *reader = new Reader;
    readers[fd] = reader;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        reader->ended = true;
        return reader;
    }
    reader->handle = handle;
    std::thread(read_loop, reader).detach();
    return reader;
}

} // namespace

InputWait input_wait(int fd, std::chrono::milliseconds within) {
    Reader *reader = reader_for(fd);
    std::unique_lock<std::mutex> lock(reader->mutex);
    const bool ready = reader->changed.wait_for(lock, std::max(within, std::chrono::milliseconds(0)),
                                                [reader] { return !reader->pending.empty() || reader->ended; });
    return ready ? InputWait::ready : InputWait::timed_out;
}

long input_read(int fd, char *buffer, std::size_t size) {
    Reader *reader = reader_for(fd);
    std::unique_lock<std::mutex> lock(reader->mutex);
    if (reader->pending.empty())
        return reader->ended ? 0 : -1;
    const std::size_t n = std::min(size, reader->pending.size());
    std::memcpy(buffer, reader->pending.data(), n);
    reader->pending.erase(0, n);
    reader->changed.notify_all(); // the reader may be waiting for room
    return static_cast<long>(n);
}

bool is_terminal(int fd) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    // The NUL device is a character device too, so the file type alone
    // would take it for a console.
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

void standard_output_write(std::string_view text) {
    std::fflush(stdout); // what others printed through the C runtime comes first
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return;
    }
    // Through the C runtime a console gets the bytes in its own code page,
    // one at a time from an unbuffered stream, which splits every character
    // of two bytes or more.
    const std::wstring wide = widen(text);
    for (std::size_t done = 0; done < wide.size();) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, max_console_write));
        DWORD written = 0;
        if (!WriteConsoleW(handle, wide.data() + done, part, &written, nullptr) || written == 0)
            return; // a console that takes nothing more: what it showed stays
        done += written;
    }
}

} // namespace os
