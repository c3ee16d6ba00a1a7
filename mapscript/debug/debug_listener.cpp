// debug_listener.cpp - the loopback listening socket that hands each new
// client its SocketTransport.
#include "debug/debug_listener.h"

#include "debug/debug_socket_transport.h"
#include "os/tcp_socket.h"

namespace mapscript::debug {

namespace {

class SocketListener final : public Listener {
public:
    // The port is read back from the bound socket, so when 0 was asked for, port() gives the
    // number the system chose.
    explicit SocketListener(os::TcpSocket socket) : socket_(socket), port_(os::tcp_local_port(socket)) {}
    ~SocketListener() override { os::tcp_close(socket_); }
    SocketListener(const SocketListener &) = delete;
    SocketListener &operator=(const SocketListener &) = delete;

    std::unique_ptr<Transport> accept() override {
        os::TcpSocket client = os::tcp_accept(socket_);
        if (client == os::tcp_none)
            return nullptr;
        // The accepted socket passes to its own transport; this object keeps no record of it.
        return std::make_unique<SocketTransport>(client);
    }

    uint16_t port() const override { return port_; }
    std::string address() const override { return os::tcp_local_address(socket_); }

private:
    os::TcpSocket socket_;
    uint16_t port_;
};

} // namespace

std::unique_ptr<Listener> debug_listener_open(uint16_t port, std::string &error) {
    os::TcpSocket socket = os::tcp_listen_loopback(port, error);
    if (socket == os::tcp_none)
        return nullptr;
    return std::make_unique<SocketListener>(socket);
}

} // namespace mapscript::debug
