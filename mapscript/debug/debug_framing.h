// debug_framing.h - the debugger protocol's framing: "Content-Length: <n>"
// headers, an empty line, then n bytes of JSON body.
//
// FrameReader cuts a byte stream into bodies as it arrives, in pieces of any
// size; read_request() turns one body into a request or into the error
// response that answers it; frame_message() writes one message framed.
//
// Call order: feed() what the socket gave, then next() until it answers
// more; broken means the stream cannot be read on and the connection must
// be closed (error() says why).
//
// Pitfalls:
//   - The peer is not trusted: the header block and the body are bounded
//     (max_header_bytes, max_body_bytes) before anything is buffered for
//     them, so a stated length alone never makes the reader hold more.
//   - Header names other than Content-Length are ignored, whatever they
//     hold; a header line without a colon, a length that is not a plain
//     decimal number, a missing or contradicted length breaks the stream.
//   - Nothing here throws: the JSON library's exceptions stay inside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mapscript::debug {

// The header block, its closing empty line included. An editor sends one
// header of some 20 bytes; 1 KiB leaves room for any it may add.
constexpr std::size_t max_header_bytes = 1024;

// One message body. The largest an editor sends is a setBreakpoints request
// for one file, a few KiB even for hundreds of breakpoints; 1 MiB is far
// past any real request and bounds what a client can make the server hold.
constexpr std::size_t max_body_bytes = 1024 * 1024;

// Arrays and objects inside one another. Requests nest four or five deep;
// the bound keeps the JSON library's recursive copy and destruction of a
// value far from the end of the stack.
constexpr int max_body_nesting = 64;

class FrameReader {
public:
    enum class Next { body, more, broken };

    // Bodies past `body_limit` bytes break the stream. The server keeps
    // the default; a client may accept larger answers.
    explicit FrameReader(std::size_t body_limit = max_body_bytes) : body_limit_(body_limit) {}

    // A new bound for the bodies whose header is read from now on; one
    // whose header was already read keeps the length it stated.
    void set_body_limit(std::size_t body_limit) { body_limit_ = body_limit; }

    // Appends bytes as they came from the connection; ignored once broken.
    void feed(const char *data, std::size_t size);

    // The next whole body (body), not all there yet (more), or the stream
    // cannot be read on (broken; stays so).
    Next next(std::string &body);

    // Why the stream broke; empty while it reads.
    const std::string &error() const { return error_; }

    // Bytes held that are not yet part of a returned body.
    std::size_t buffered() const { return buffer_.size(); }

private:
    Next read_header();
    Next fail(std::string why);

    std::string buffer_;
    std::size_t header_scanned_ = 0;     // where the search for the empty line goes on
    std::size_t header_size_ = 0;        // the header block's bytes, 0 while it is incomplete
    std::size_t body_size_ = 0;
    std::size_t body_limit_;
    std::string error_;
};

// Reads one body as a request: a JSON object with "type" "request", an
// integer "seq" and a string "command". True with `request` set; otherwise
// false with `error_response` set to the answer the client gets: a failed
// response naming the request's seq and command where the body holds them
// (0 and "" where it does not). The response carries no "seq" of its own:
// the sender numbers it.
bool read_request(std::string_view body, nlohmann::json &request, nlohmann::json &error_response);

// One message as it goes on the wire: header, empty line, body. Text that is
// not valid UTF-8 (a script's strings are bytes) is sent with U+FFFD in its
// place rather than failing the message.
std::string frame_message(const nlohmann::json &message);

} // namespace mapscript::debug
