// dap_client.h - a debugger client for tests: speaks the protocol over a
// loopback socket, blocking with time limits.
//
// Call order: connect(port) (it retries until the server listens), then
// request() / wait_event() / send_raw() in any order, close() or destroy.
//
// Every message that arrives is kept: request() returns its own response and
// leaves the events that came meanwhile for wait_event() and events();
// responses nobody asked for (the server's answers to raw bytes) go to
// wait_response().
//
// Pitfalls:
//   - Every wait is bounded; a wait that runs out answers a null json value
//     (is_null()), never throws and never hangs a test.
//   - Server-to-client messages are trusted no more than the server trusts
//     its clients: a broken frame ends the connection (closed() true).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "debug/debug_framing.h"
#include "os/tcp_socket.h"

namespace dap_test {

// Long enough for a sanitizer build under load, short enough that a test
// that waits in vain still ends well within its own time limit.
constexpr int default_wait_ms = 5000;

class DapClient {
public:
    DapClient() = default;
    ~DapClient();
    DapClient(const DapClient &) = delete;
    DapClient &operator=(const DapClient &) = delete;

    // Connects to 127.0.0.1:`port`, trying again until wait_ms has passed
    // (a server started just now may not listen yet). False with `error` set.
    bool connect(std::uint16_t port, std::string &error, int wait_ms = default_wait_ms);

    // Sends a request numbered by the client and waits for its response;
    // null when none came in time or the connection closed.
    nlohmann::json request(const std::string &command, const nlohmann::json &arguments = nlohmann::json::object(),
                           int wait_ms = default_wait_ms);

    // Sends a request without waiting; its seq, for wait_response_to().
    std::int64_t send_request(const std::string &command,
                              const nlohmann::json &arguments = nlohmann::json::object());

    // The response to request `seq`; null when none came in time.
    nlohmann::json wait_response_to(std::int64_t seq, int wait_ms = default_wait_ms);

    // The first event called `name` that no earlier wait_event() returned;
    // null when none came in time.
    nlohmann::json wait_event(const std::string &name, int wait_ms = default_wait_ms);

    // The first response no request() or wait_response*() returned yet; null
    // when none came in time.
    nlohmann::json wait_response(int wait_ms = default_wait_ms);

    // Every event received so far, in order.
    const std::vector<nlohmann::json> &events() const { return events_; }

    // Sends bytes as they are, framed or not (for the bad-input cases).
    bool send_raw(std::string_view bytes);

    // Waits until the server closes the connection; true when it did.
    bool wait_closed(int wait_ms = default_wait_ms);

    bool closed() const { return socket_ == os::tcp_none; }
    void close();

private:
    // Reads for up to wait_ms; false when nothing more can come.
    bool pump(int wait_ms);
    nlohmann::json wait_taking(const std::function<nlohmann::json()> &take, int wait_ms);
    void keep(nlohmann::json message);
    nlohmann::json take_response(std::int64_t seq, bool any);
    nlohmann::json take_event(const std::string &name);

    os::TcpSocket socket_ = os::tcp_none;
    // Answers may be larger than any request: a table of thousands of
    // variables, a long output.
    mapscript::debug::FrameReader reader_{64 * mapscript::debug::max_body_bytes};
    std::int64_t next_seq_ = 1;
    std::vector<nlohmann::json> events_;
    std::vector<bool> event_taken_;
    std::vector<nlohmann::json> responses_; // not yet returned
};

} // namespace dap_test
