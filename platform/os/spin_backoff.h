// spin_backoff.h - the wait between two looks at an owned lock: pause
// instructions, twice as many after each look, up to a cap.
//
// The growing wait is what keeps a contended lock moving. Every look takes
// a copy of the lock's cache line, which the owner must take back before
// it can leave and enter again; waiters that look ever more rarely let the
// owner run many enter/leave rounds undisturbed. Header-only: both the
// POSIX and the Win32 critical section spin with it.
//
// Pitfall: one object per wait (it starts short); never shared by threads.
#pragma once

#include <algorithm>

namespace os {

class SpinBackoff {
public:
    void wait() {
        for (unsigned i = 0; i < pauses_; ++i)
            pause_processor();
        pauses_ = std::min(pauses_ * 2, max_pauses);
    }

private:
    // Some tens of nanoseconds per pause, so the cap is some tens of
    // microseconds: far longer and a waiter would sleep through the moments
    // the lock is free.
    static constexpr unsigned max_pauses = 1024;

    // Tells the processor that this is a spin-wait loop: it stops
    // speculating ahead and leaves the core to its sibling thread for a
    // moment (the instruction behind Win32's YieldProcessor).
    static void pause_processor() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    unsigned pauses_ = 1;
};

} // namespace os
