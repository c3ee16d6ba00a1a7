// debug_transport.h - one editor's connection to the script debugger.
//
// The debugger session speaks whole protocol messages (JSON objects); how
// they travel is the transport's business. The socket transport frames them
// as "Content-Length: <n>\r\n\r\n<body>" on a TCP connection to 127.0.0.1;
// tests may hand the session a transport of their own.
//
// Call order: a listener (debug_listener.h) hands out one Transport per
// accepted client; the session polls receive() with wait_ms 0 while scripts
// run and with a wait while a script is paused, and drops the transport once
// receive() answers closed.
//
// Pitfalls:
//   - receive() never blocks longer than wait_ms, and never throws.
//   - A body that is not JSON, or a header that cannot be read, is answered
//     by the transport itself (an error response or a close): the session
//     only ever sees well-formed requests, objects with "type" "request",
//     an integer "seq" and a string "command". Each body answered so is one
//     receive() (refused), so the session counts it against what one poll
//     may serve like a request.
//   - receive() without a wait reads at most one piece from the connection:
//     what one poll reads is bounded by how often it calls receive().
//   - The session numbers what it sends ("seq"); the transport sends every
//     message as given. Its own error responses take their seq from the
//     numbering the session hands it with set_numbering().
//   - After closed the transport stays closed; send() then returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace mapscript::debug {

// message: a request came; refused: a body that was no request came and was
// answered; none: nothing more yet; closed: the client is gone.
enum class Receive { message, refused, none, closed };

class Transport {
public:
    virtual ~Transport() = default;

    // The next whole message into `message` (message), a body answered as
    // no request (refused), nothing yet within wait_ms milliseconds (none),
    // or the client is gone (closed).
    virtual Receive receive(nlohmann::json &message, int wait_ms) = 0;

    // Sends one message whole; false once the connection is gone.
    virtual bool send(const nlohmann::json &message) = 0;

    // The session's counter of outgoing seq numbers, called once for each
    // error response the transport sends on its own; without it they carry
    // seq 0.
    virtual void set_numbering(std::function<std::int64_t()> next_seq) {}

    // Bodies longer than `bytes` break the connection from the next header
    // on: the session keeps a client that has not shown the token to small
    // ones. A transport without framing of its own may ignore it.
    virtual void set_body_limit(std::size_t bytes) {}
};

} // namespace mapscript::debug
