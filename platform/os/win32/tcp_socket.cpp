// tcp_socket.cpp - loopback TCP over Winsock 2, every socket non-blocking
// and not inherited, waits done with select().
#include "os/tcp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

namespace os {

namespace {

// Connections the system may queue before tcp_accept() takes them: the
// debugger serves one client, a few more only wait to be turned away.
constexpr int listen_backlog = 4;

// recv and send take an int count: larger buffers go in parts of this size.
constexpr int max_transfer = 0x40000000;

int transfer_size(std::size_t size) {
    return size > static_cast<std::size_t>(max_transfer) ? max_transfer : static_cast<int>(size);
}

// Winsock must be started once per process before its first call; it is
// never cleaned up, as other modules of the process may use it too.
bool winsock_started() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET native(TcpSocket socket) { return static_cast<SOCKET>(socket); }

sockaddr_in loopback_address(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::string system_error(const char *what) { return std::string(what) + ": Winsock error " + std::to_string(WSAGetLastError()); }

// Non-blocking, not inherited by child processes, small messages sent at
// once.
void prepare(SOCKET socket) {
    u_long on = 1;
    ioctlsocket(socket, FIONBIO, &on);
    SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    BOOL nodelay = TRUE;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&nodelay), sizeof nodelay);
}

// Waits up to wait_ms until the socket can be read (or written): 1 ready,
// 0 not in time, -1 failed. Winsock's fd_set is a list, not a bit field, so
// no socket value is out of its range.
int wait_for(SOCKET socket, bool write, int wait_ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval limit{wait_ms / 1000, (wait_ms % 1000) * 1000};
    // A reset or closed connection shows as readable (and writable); recv
    // and send then report it.
    int ready = select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &limit);
    if (ready == SOCKET_ERROR)
        return -1;
    return ready > 0 ? 1 : 0;
}

// A fresh TCP socket, Winsock started first; INVALID_SOCKET and `error`
// when either fails.
SOCKET open_stream_socket(std::string &error) {
    if (!winsock_started()) {
        error = "WSAStartup failed";
        return INVALID_SOCKET;
    }
    SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET)
        error = system_error("socket");
    return socket;
}

// a.b.c.d from an address in network order.
std::string dotted(std::uint32_t network_order) {
    std::uint32_t a = ntohl(network_order);
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xffu) + "." + std::to_string((a >> 8) & 0xffu) +
           "." + std::to_string(a & 0xffu);
}

} // namespace

TcpSocket tcp_listen_loopback(std::uint16_t port, std::string &error) {
    SOCKET socket = open_stream_socket(error);
    if (socket == INVALID_SOCKET)
        return tcp_none;
    // Windows lets a second socket with SO_REUSEADDR bind the same port and
    // take its connections; exclusive use shuts that door.
    BOOL on = TRUE;
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&on), sizeof on);
    sockaddr_in address = loopback_address(port);
    if (bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        error = system_error("bind 127.0.0.1");
        closesocket(socket);
        return tcp_none;
    }
    if (listen(socket, listen_backlog) != 0) {
        error = system_error("listen");
        closesocket(socket);
        return tcp_none;
    }
    prepare(socket);
    return static_cast<TcpSocket>(socket);
}

std::uint16_t tcp_local_port(TcpSocket socket) {
    sockaddr_in address{};
    int size = sizeof address;
    if (getsockname(native(socket), reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

std::string tcp_local_address(TcpSocket socket) {
    sockaddr_in address{};
    int size = sizeof address;
    if (getsockname(native(socket), reinterpret_cast<sockaddr *>(&address), &size) != 0 || address.sin_family != AF_INET)
        return {};
    return dotted(address.sin_addr.s_addr);
}

TcpSocket tcp_accept(TcpSocket listener) {
    SOCKET socket = accept(native(listener), nullptr, nullptr);
    if (socket == INVALID_SOCKET)
        return tcp_none; // WSAEWOULDBLOCK: nobody waiting; anything else: try next poll
    prepare(socket);
    return static_cast<TcpSocket>(socket);
}

TcpSocket tcp_connect_loopback(std::uint16_t port, std::string &error) {
    // Blocking while it connects. Pitfall: Windows retries a refused
    // connection for about two seconds before it reports the refusal.
    SOCKET socket = open_stream_socket(error);
    if (socket == INVALID_SOCKET)
        return tcp_none;
    sockaddr_in address = loopback_address(port);
    if (connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        error = system_error("connect 127.0.0.1");
        closesocket(socket);
        return tcp_none;
    }
    prepare(socket);
    return static_cast<TcpSocket>(socket);
}

std::ptrdiff_t tcp_read(TcpSocket socket, void *buffer, std::size_t size, int wait_ms) {
    int ready = wait_for(native(socket), false, wait_ms < 0 ? 0 : wait_ms);
    if (ready < 0)
        return -1;
    if (ready == 0)
        return 0;
    int got = recv(native(socket), static_cast<char *>(buffer), transfer_size(size), 0);
    if (got > 0)
        return got;
    if (got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
        return 0;
    return -1; // 0: the peer closed its side; an error: the connection failed
}

bool tcp_write_all(TcpSocket socket, const void *data, std::size_t size, int stall_ms) {
    const char *next = static_cast<const char *>(data);
    while (size > 0) {
        int sent = send(native(socket), next, transfer_size(size), 0);
        if (sent > 0) {
            next += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            if (wait_for(native(socket), true, stall_ms) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

void tcp_close(TcpSocket socket) {
    if (socket != tcp_none)
        closesocket(native(socket));
}

} // namespace os
