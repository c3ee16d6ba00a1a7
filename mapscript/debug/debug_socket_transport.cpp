// debug_socket_transport.cpp - framed messages over a loopback connection,
// read within the session's wait.
#include "debug/debug_socket_transport.h"

#include <utility>

#include "os/perf_counter.h"

namespace mapscript::debug {

namespace {

// Bytes taken from the socket per read: a typical request whole.
constexpr std::size_t read_chunk = 16 * 1024;

// How long one send may wait for an editor that takes nothing. Editors read
// all the time; one that stalls this long is hung or gone, and the paused
// server must not be held by it.
constexpr int send_stall_ms = 5000;

// Milliseconds from now until `deadline` (a perf_counter reading), never
// below 0.
int ms_until(std::int64_t deadline) {
    std::int64_t left = deadline - os::perf_counter();
    if (left <= 0)
        return 0;
    std::int64_t ms = left * 1000 / os::perf_counter_frequency();
    return ms > 0x7fffffff ? 0x7fffffff : static_cast<int>(ms) + 1;
}

} // namespace

SocketTransport::SocketTransport(os::TcpSocket socket) : socket_(socket) {}

SocketTransport::~SocketTransport() { close(); }

void SocketTransport::close() {
    os::tcp_close(socket_);
    socket_ = os::tcp_none;
}

void SocketTransport::set_numbering(std::function<std::int64_t()> next_seq) { next_seq_ = std::move(next_seq); }

void SocketTransport::set_body_limit(std::size_t bytes) { reader_.set_body_limit(bytes); }

Receive SocketTransport::receive(nlohmann::json &message, int wait_ms) {
    try {
        return receive_unguarded(message, wait_ms);
    } catch (...) {
        // Only running out of memory gets here; the connection cannot be
        // trusted to be in step after it.
        close();
        return Receive::closed;
    }
}

// Hands out the next body already read: message, refused when it was no
// request (answered here, one per call: a stream of them is served as
// slowly as one of requests), none when they are used up, closed when the
// stream broke.
Receive SocketTransport::take_buffered(nlohmann::json &message) {
    std::string body;
    FrameReader::Next next = reader_.next(body);
    if (next == FrameReader::Next::broken) {
        close();
        return Receive::closed;
    }
    if (next == FrameReader::Next::more)
        return Receive::none;
    nlohmann::json error;
    if (read_request(body, message, error))
        return Receive::message;
    error["seq"] = next_seq_ ? next_seq_() : 0;
    if (!send_framed(frame_message(error)))
        return Receive::closed;
    return Receive::refused;
}

Receive SocketTransport::receive_unguarded(nlohmann::json &message, int wait_ms) {
    if (socket_ == os::tcp_none)
        return Receive::closed;
    std::int64_t deadline = os::perf_counter() + static_cast<std::int64_t>(wait_ms < 0 ? 0 : wait_ms) *
                                                     os::perf_counter_frequency() / 1000;
    char chunk[read_chunk];
    // Reads until a whole request is in or the wait is over. Once the wait
    // is used up, one last look at the socket: a peer that keeps sending
    // cannot hold the caller past its wait, and without a wait one read of
    // read_chunk is all a call takes in.
    for (bool last_look = false;; ) {
        Receive buffered = take_buffered(message);
        if (buffered != Receive::none || last_look)
            return buffered;
        int wait = ms_until(deadline);
        last_look = wait == 0;
        std::ptrdiff_t got = os::tcp_read(socket_, chunk, sizeof chunk, wait);
        if (got < 0) {
            close();
            return Receive::closed;
        }
        if (got == 0)
            return Receive::none;
        reader_.feed(chunk, static_cast<std::size_t>(got));
    }
}

bool SocketTransport::send(const nlohmann::json &message) {
    if (socket_ == os::tcp_none)
        return false;
    try {
        return send_framed(frame_message(message));
    } catch (...) {
        return false; // out of memory framing it: this message is lost, the connection stays
    }
}

bool SocketTransport::send_framed(const std::string &framed) {
    if (socket_ == os::tcp_none)
        return false;
    if (os::tcp_write_all(socket_, framed.data(), framed.size(), send_stall_ms))
        return true;
    close();
    return false;
}

} // namespace mapscript::debug
