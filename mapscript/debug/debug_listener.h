// debug_listener.h - the debugger's listening socket on 127.0.0.1.
//
// Call order: debug_listener_open(port) once when the host asks for a
// debugger; debug_listener_accept() at every poll (never blocks); close when
// the VM shuts down. Only the loopback address is ever bound: evaluating an
// expression runs code in the server, so nothing outside this machine may
// reach the port (and the session's token keeps other local users out).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "debug/debug_transport.h"

namespace mapscript::debug {

class Listener {
public:
    virtual ~Listener() = default;

    // A newly connected client, or null when none is waiting.
    virtual std::unique_ptr<Transport> accept() = 0;

    // The port actually bound (useful when 0 asked for any free port).
    virtual uint16_t port() const = 0;

    // The address actually bound, dotted; "127.0.0.1" for the socket
    // listener, empty for one without an address.
    virtual std::string address() const { return {}; }
};

// Listens on 127.0.0.1:`port`; null with `error` set when the port cannot be
// bound (taken, no permission).
std::unique_ptr<Listener> debug_listener_open(uint16_t port, std::string &error);

} // namespace mapscript::debug
