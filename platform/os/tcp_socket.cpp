// tcp_socket.cpp - loopback TCP over BSD sockets, every socket non-blocking
// and close-on-exec, waits done with poll().
#include "os/tcp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace os {

namespace {

// Connections the system may queue before tcp_accept() takes them: the
// debugger serves one client, a few more only wait to be turned away.
constexpr int listen_backlog = 4;

sockaddr_in loopback_address(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::string system_error(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

int socket_fd(TcpSocket socket) { return static_cast<int>(socket); }

// Waits up to wait_ms for `events` on the socket: 1 ready, 0 not in time,
// -1 failed. A signal starts the wait over, so it may run longer than asked
// by the time already spent, once per signal.
int wait_for(int fd, short events, int wait_ms) {
    pollfd entry{fd, events, 0};
    int ready;
    do {
        ready = poll(&entry, 1, wait_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return ready;
    if (entry.revents & POLLNVAL)
        return -1;
    // A hang-up or error counts as ready: recv and send report it (data
    // still queued before a hang-up is read first).
    return (entry.revents & (events | POLLHUP | POLLERR)) ? 1 : 0;
}

// Small messages go out at once instead of waiting for the peer's
// acknowledgement of the last one.
void send_at_once(int fd) {
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// a.b.c.d from an address in network order.
std::string dotted(std::uint32_t network_order) {
    std::uint32_t a = ntohl(network_order);
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xffu) + "." + std::to_string((a >> 8) & 0xffu) +
           "." + std::to_string(a & 0xffu);
}

} // namespace

TcpSocket tcp_listen_loopback(std::uint16_t port, std::string &error) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = system_error("socket");
        return tcp_none;
    }
    // A server started again binds at once, though its last connection's
    // port still lingers in TIME_WAIT.
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback_address(port);
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        error = system_error("bind 127.0.0.1");
        close(fd);
        return tcp_none;
    }
    if (listen(fd, listen_backlog) != 0) {
        error = system_error("listen");
        close(fd);
        return tcp_none;
    }
    return fd;
}

std::uint16_t tcp_local_port(TcpSocket socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(socket_fd(socket), reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

std::string tcp_local_address(TcpSocket socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(socket_fd(socket), reinterpret_cast<sockaddr *>(&address), &size) != 0 || address.sin_family != AF_INET)
        return {};
    return dotted(address.sin_addr.s_addr);
}

TcpSocket tcp_accept(TcpSocket listener) {
    int fd;
    do {
        fd = accept4(socket_fd(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return tcp_none; // EAGAIN: nobody waiting; anything else: try next poll
    send_at_once(fd);
    return fd;
}

TcpSocket tcp_connect_loopback(std::uint16_t port, std::string &error) {
    // Blocking while it connects: to the loopback address the answer comes
    // at once, a refusal included.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = system_error("socket");
        return tcp_none;
    }
    sockaddr_in address = loopback_address(port);
    int result;
    do {
        result = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        error = system_error("connect 127.0.0.1");
        close(fd);
        return tcp_none;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    send_at_once(fd);
    return fd;
}

std::ptrdiff_t tcp_read(TcpSocket socket, void *buffer, std::size_t size, int wait_ms) {
    int fd = socket_fd(socket);
    int ready = wait_for(fd, POLLIN, wait_ms < 0 ? 0 : wait_ms);
    if (ready < 0)
        return -1;
    if (ready == 0)
        return 0;
    ssize_t got;
    do {
        got = recv(fd, buffer, size, 0);
    } while (got < 0 && errno == EINTR);
    if (got > 0)
        return got;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    return -1; // 0: the peer closed its side; < 0: the connection failed
}

bool tcp_write_all(TcpSocket socket, const void *data, std::size_t size, int stall_ms) {
    int fd = socket_fd(socket);
    const char *next = static_cast<const char *>(data);
    while (size > 0) {
        // MSG_NOSIGNAL: a peer that is gone gives EPIPE, not a signal that
        // would end the whole process.
        ssize_t sent = send(fd, next, size, MSG_NOSIGNAL);
        if (sent > 0) {
            next += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_for(fd, POLLOUT, stall_ms) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

void tcp_close(TcpSocket socket) {
    if (socket != tcp_none)
        close(socket_fd(socket));
}

} // namespace os
