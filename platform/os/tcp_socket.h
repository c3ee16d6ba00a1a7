// tcp_socket.h - TCP on the loopback address: listen, accept, connect, read
// with a time limit, write whole, close.
//
// Stands in for Winsock's socket / bind / listen / accept / connect / recv /
// send / closesocket, cut down to what a local tool connection needs (the
// script debugger and its test client). Only 127.0.0.1 is ever bound or
// reached: nothing here can open a port to the network.
//
// Call order: tcp_listen_loopback() once, tcp_accept() at every poll (it
// never blocks); or tcp_connect_loopback(). Then tcp_read() / tcp_write_all()
// on the connection, and tcp_close() once on every socket these handed out.
//
// Pitfalls:
//   - Every socket is non-blocking; tcp_read() waits at most wait_ms and
//     tcp_write_all() gives up when the peer takes nothing for stall_ms, so
//     neither can hold the caller longer than asked.
//   - A peer that is gone shows as tcp_read() < 0 or tcp_write_all() false;
//     writing to it never raises SIGPIPE.
//   - On POSIX the listening socket sets SO_REUSEADDR, so a restarted server
//     can bind its port again at once; on Windows, where that option would
//     let another program take the port over, it sets SO_EXCLUSIVEADDRUSE.
//   - Sockets are not inherited by child processes.
//   - Nothing throws; failures come back as tcp_none, -1 or false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// A socket handle: a file descriptor on POSIX, a SOCKET on Windows.
using TcpSocket = std::intptr_t;
inline constexpr TcpSocket tcp_none = -1;

// A listening socket on 127.0.0.1:`port` (0: any free port); tcp_none with
// `error` set when the port cannot be bound (taken, no permission).
TcpSocket tcp_listen_loopback(std::uint16_t port, std::string &error);

// The local port a socket is bound to; 0 when it cannot be read.
std::uint16_t tcp_local_port(TcpSocket socket);

// The local address a socket is bound to, dotted ("127.0.0.1"); empty when
// it cannot be read. Lets a test see what was bound, not what was asked.
std::string tcp_local_address(TcpSocket socket);

// A connection waiting on `listener`, or tcp_none when there is none.
TcpSocket tcp_accept(TcpSocket listener);

// A connection to 127.0.0.1:`port`; tcp_none with `error` set when refused.
TcpSocket tcp_connect_loopback(std::uint16_t port, std::string &error);

// Reads what has arrived, at most `size` bytes, waiting up to wait_ms for
// the first byte (0: just looks). Returns the count read, 0 when nothing
// came in time, -1 when the peer has closed or the connection failed.
std::ptrdiff_t tcp_read(TcpSocket socket, void *buffer, std::size_t size, int wait_ms);

// Writes all `size` bytes; false when the connection fails or the peer has
// taken nothing for stall_ms while the system's buffer is full.
bool tcp_write_all(TcpSocket socket, const void *data, std::size_t size, int stall_ms);

// Closes the socket; tcp_none is ignored.
void tcp_close(TcpSocket socket);

} // namespace os
