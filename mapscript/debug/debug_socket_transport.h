// debug_socket_transport.h - the Transport over one accepted TCP connection.
//
// Reads framed messages (debug_framing.h) with the wait the session asks
// for, at most one read of 16 KiB per call without a wait, answers a body
// that is not a request with an error response itself,
// and closes the connection when the stream cannot be read on: a broken
// header, an oversized body, a peer that is gone or stops taking what is
// sent.
//
// Call order: made by the listener (debug_listener.h) around a connection
// it accepted; the session then only sees the Transport interface.
//
// Pitfalls:
//   - Owns the socket: destroying the transport closes it.
//   - Its own error responses carry the seq the session's numbering gives
//     (Transport::set_numbering), or 0 without one.
#pragma once

#include <cstdint>
#include <functional>

#include "debug/debug_framing.h"
#include "debug/debug_transport.h"
#include "os/tcp_socket.h"

namespace mapscript::debug {

class SocketTransport final : public Transport {
public:
    explicit SocketTransport(os::TcpSocket socket);
    ~SocketTransport() override;
    SocketTransport(const SocketTransport &) = delete;
    SocketTransport &operator=(const SocketTransport &) = delete;

    Receive receive(nlohmann::json &message, int wait_ms) override;
    bool send(const nlohmann::json &message) override;
    void set_numbering(std::function<std::int64_t()> next_seq) override;
    void set_body_limit(std::size_t bytes) override;

private:
    Receive receive_unguarded(nlohmann::json &message, int wait_ms);
    Receive take_buffered(nlohmann::json &message);
    bool send_framed(const std::string &framed);
    void close();

    os::TcpSocket socket_;
    FrameReader reader_;
    std::function<std::int64_t()> next_seq_;
};

} // namespace mapscript::debug
