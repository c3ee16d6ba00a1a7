// periodic_timer.h - a function called at a steady period on a thread other
// than the caller's, for work that must happen while the caller's own thread
// is busy (a watchdog over code that may never return to its caller).
//
// POSIX: a thread of its own that waits on a condition with a timeout.
// Windows: a timer-queue timer, whose callbacks run in the system's timer
// thread; stopping it waits for a running callback and needs no thread to
// end, so it is safe while the loader lock is held (a DLL's detach), where
// waiting for a thread of the DLL's own would deadlock.
//
// Call order: start() once, stop() (or destruction) once; start() again
// after a stop is allowed. The callback must be short and must never call
// stop() or start(): it runs on the timer's thread, beside the starter's.
//
// Pitfall: the callback runs concurrently with the code it watches. What it
// shares with that code must be atomic, or written by that code in a way
// that tolerates a concurrent write (the watchdog of mapscript/vm sets a
// Lua hook, which the Lua interpreter allows asynchronously).
#pragma once

#include <memory>

namespace os {

class PeriodicTimer {
public:
    using Callback = void (*)(void *context);

    PeriodicTimer();
    ~PeriodicTimer(); // stops
    PeriodicTimer(const PeriodicTimer &) = delete;
    PeriodicTimer &operator=(const PeriodicTimer &) = delete;

    // Calls callback(context) every period_ms milliseconds (at least 1)
    // from now until stop(). False when the system gave no thread or timer;
    // nothing is called then.
    bool start(Callback callback, void *context, unsigned period_ms);

    // Ends the calls; when it returns, no callback runs or will run. Does
    // nothing when not started.
    void stop();

    bool running() const;

    struct Impl; // the system's side, in the implementation file

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace os
