// console_stream.cpp - Windows: a reader thread per stream reads ahead into
// a bounded buffer that the waits look at.
//
// A console handle is signalled by every key and mouse event, not only by a
// finished line, and an anonymous pipe cannot be waited on at all, so
// neither can be waited on the way a POSIX descriptor is polled. A blocking
// ReadFile on a thread of its own serves all of them alike.
#include "os/console_stream.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <condition_variable>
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

struct Reader {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::mutex mutex;
    std::condition_variable changed;
    std::string pending;
    bool ended = false;
};

void read_loop(Reader *reader) {
    char chunk[read_chunk];
    for (;;) {
        DWORD got = 0;
        BOOL ok = ReadFile(reader->handle, chunk, sizeof chunk, &got, nullptr);
        std::unique_lock<std::mutex> lock(reader->mutex);
        // A broken pipe is the writer gone: the end of the input, as 0 bytes is.
        if (!ok || got == 0) {
            reader->ended = true;
            reader->changed.notify_all();
            return;
        }
        reader->pending.append(chunk, got);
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

} // namespace os
