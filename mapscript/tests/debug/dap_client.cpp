// dap_client.cpp - the tests' debugger client: requests numbered from 1,
// every arriving message kept until a wait takes it.
#include "dap_client.h"

#include <chrono>
#include <thread>

#include "os/perf_counter.h"

namespace dap_test {

namespace {

// Milliseconds left until `deadline` (a perf_counter reading), at least 0.
int ms_until(std::int64_t deadline) {
    // Rounds up, so that 0 is reserved for a deadline that has passed. With 1000000 ticks a second
    // and 400 left, the division gives 0 and the result is 1; without the + 1 callers would give
    // up early.
    std::int64_t left = deadline - os::perf_counter();
    return left <= 0 ? 0 : static_cast<int>(left * 1000 / os::perf_counter_frequency()) + 1;
}

// The wait is widened to 64 bits before the multiplication, which could overflow an int at high
// counter frequencies.
std::int64_t deadline_in(int wait_ms) { return os::perf_counter() + std::int64_t{wait_ms} * os::perf_counter_frequency() / 1000; }

// Pause between connection attempts while a server starts.
constexpr int connect_retry_ms = 50;

} // namespace

DapClient::~DapClient() { close(); }

// Reached from the destructor, from connect() and from failure paths, so it may run with no socket
// open. Resetting to tcp_none is what makes closed() true.
void DapClient::close() {
    os::tcp_close(socket_);
    socket_ = os::tcp_none;
}

bool DapClient::connect(std::uint16_t port, std::string &error, int wait_ms) {
    close();
    std::int64_t deadline = deadline_in(wait_ms);
    for (;;) {
        socket_ = os::tcp_connect_loopback(port, error);
        // The deadline is tested after the attempt, so even a wait of 0 tries once.
        if (socket_ != os::tcp_none || ms_until(deadline) == 0)
            return socket_ != os::tcp_none;
        std::this_thread::sleep_for(std::chrono::milliseconds(connect_retry_ms));
    }
}

bool DapClient::send_raw(std::string_view bytes) {
    if (closed())
        return false;
    if (os::tcp_write_all(socket_, bytes.data(), bytes.size(), default_wait_ms))
        return true;
    // Part of the bytes may already have gone out, and anything sent after them would be read as
    // the rest of a cut frame.
    close();
    return false;
}

std::int64_t DapClient::send_request(const std::string &command, const nlohmann::json &arguments) {
    std::int64_t seq = next_seq_++;
    nlohmann::json request = {{"seq", seq}, {"type", "request"}, {"command", command}, {"arguments", arguments}};
    // The result can be ignored: a failed send closes the socket, and the wait for this seq then
    // ends at once with null.
    send_raw(mapscript::debug::frame_message(request));
    return seq;
}

nlohmann::json DapClient::request(const std::string &command, const nlohmann::json &arguments, int wait_ms) {
    return wait_response_to(send_request(command, arguments), wait_ms);
}

void DapClient::keep(nlohmann::json message) {
    // The object check comes first because value() throws on other kinds of json. Anything that is
    // not an event, even a bare string, is filed as a response.
    if (message.is_object() && message.value("type", "") == "event") {
        events_.push_back(std::move(message));
        // Runs parallel to events_, index for index. Events are marked and not erased so that
        // events() keeps the full history.
        event_taken_.push_back(false);
    } else {
        responses_.push_back(std::move(message));
    }
}

bool DapClient::pump(int wait_ms) {
    if (closed())
        return false;
    char chunk[16 * 1024];
    std::ptrdiff_t got = os::tcp_read(socket_, chunk, sizeof chunk, wait_ms);
    // A negative count ends the connection, while 0 counts as nothing having arrived yet and still
    // returns true.
    if (got < 0) {
        close();
        return false;
    }
    reader_.feed(chunk, static_cast<std::size_t>(got));
    std::string body;
    mapscript::debug::FrameReader::Next next;
    // One read may complete several messages, or none, so the reader is drained before returning.
    while ((next = reader_.next(body)) == mapscript::debug::FrameReader::Next::body) {
        nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
        // A body that does not parse is kept as a json string, so a test can still see what was
        // sent.
        keep(message.is_discarded() ? nlohmann::json(body) : std::move(message));
    }
    if (next == mapscript::debug::FrameReader::Next::broken) {
        close();
        return false;
    }
    return true;
}

nlohmann::json DapClient::take_response(std::int64_t seq, bool any) {
    for (auto it = responses_.begin(); it != responses_.end(); ++it) {
        // A message without request_seq counts as -1, which matches no request because numbering
        // starts at 1. With `any` the oldest kept message is taken.
        if (any || (it->is_object() && it->value("request_seq", std::int64_t{-1}) == seq)) {
            nlohmann::json found = std::move(*it);
            responses_.erase(it);
            return found;
        }
    }
    return nullptr;
}

nlohmann::json DapClient::take_event(const std::string &name) {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (!event_taken_[i] && events_[i].value("event", "") == name) {
            event_taken_[i] = true;
            // Returned as a copy, since events() must still show it.
            return events_[i];
        }
    }
    return nullptr;
}

// Takes what `take` finds, reading on until it finds something or the wait
// is over; one last read once it is, so a wait of 0 still looks.
nlohmann::json DapClient::wait_taking(const std::function<nlohmann::json()> &take, int wait_ms) {
    std::int64_t deadline = deadline_in(wait_ms);
    for (;;) {
        nlohmann::json found = take();
        if (!found.is_null())
            return found;
        int left = ms_until(deadline);
        // The last pump may have brought the awaited message just before time ran out or the
        // connection closed, hence one more take.
        if (!pump(left) || left == 0)
            return take();
    }
}

nlohmann::json DapClient::wait_response_to(std::int64_t seq, int wait_ms) {
    return wait_taking([&] { return take_response(seq, false); }, wait_ms);
}

nlohmann::json DapClient::wait_response(int wait_ms) {
    return wait_taking([&] { return take_response(0, true); }, wait_ms);
}

nlohmann::json DapClient::wait_event(const std::string &name, int wait_ms) {
    return wait_taking([&] { return take_event(name); }, wait_ms);
}

bool DapClient::wait_closed(int wait_ms) {
    std::int64_t deadline = deadline_in(wait_ms);
    // Messages that arrive meanwhile are kept for later waits. An already closed connection
    // answers true at once.
    while (pump(ms_until(deadline))) {
        if (ms_until(deadline) == 0)
            return false;
    }
    return true;
}

} // namespace dap_test
