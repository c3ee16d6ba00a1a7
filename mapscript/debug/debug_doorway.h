// debug_doorway.h - the debugger's connections that have yet to attach with
// the token.
//
// Anyone on this machine can connect to the port, so a connection that has
// not attached is a stranger: it gets one of max_waiting slots, a session
// bounded per poll and in all (debug_session.h), and attach_wait_ms to
// attach. A newcomer when every slot is taken closes the connection that has
// waited longest, so a stranger that holds a slot cannot keep the editor
// out. The first to attach with the token leaves the doorway as the client;
// the others are closed then.
//
// Call order: admit() the session of each connection accepted (at most
// max_accepts_per_poll a poll); serve() once a poll, which hands out the
// session that attached, if one did; clear() when the port closes.
//
// Pitfalls:
//   - A connection is served before its time is checked: an attach that
//     arrived while the host did not poll (a long load, a paused script)
//     still counts.
//   - The clock is the doorway's own (milliseconds); tests hand in one they
//     move by hand.
#pragma once

#include "debug/debug_session.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mapscript::debug {

// Connections waiting to attach at once. One stranger, or a few, leave
// the editor a slot; each is served every poll, so this times the per-poll
// bound before attach is what strangers can cost a frame.
constexpr std::size_t max_waiting = 4;

// New connections taken a poll. A flood of connections then closes waiting
// ones no faster than one a frame: the newest waits max_waiting polls at
// least, twice the two an editor needs (initialize, then attach).
constexpr int max_accepts_per_poll = 1;

// How long a connection may wait without attaching. An editor attaches in
// its first two round trips, milliseconds after it connects (its token was
// asked for before it connected); 5 s leaves room for a loaded machine, and
// a stranger that stays silent frees its slot long before anyone waits for it.
constexpr std::int64_t attach_wait_ms = 5000;

// Milliseconds of the system's monotonic clock.
std::int64_t monotonic_ms();

class Doorway {
public:
    explicit Doorway(std::function<std::int64_t()> clock_ms = monotonic_ms) : clock_ms_(std::move(clock_ms)) {}

    // A newly accepted connection's session; closes the longest waiting one
    // when every slot is taken.
    void admit(std::unique_ptr<Session> session);

    // Serves every waiting session once (serve(0)). The first that attached
    // is handed out and the rest closed; those closed, and those past
    // attach_wait_ms, are dropped. Null while none attached.
    std::unique_ptr<Session> serve();

    // Closes every waiting connection.
    void clear() { waiting_.clear(); }

    std::size_t waiting() const { return waiting_.size(); }

private:
    struct Waiting {
        std::unique_ptr<Session> session;
        std::int64_t since_ms;
    };

    std::function<std::int64_t()> clock_ms_;
    std::vector<Waiting> waiting_; // oldest first
};

} // namespace mapscript::debug
