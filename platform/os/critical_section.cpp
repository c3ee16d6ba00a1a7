// critical_section.cpp - the critical section as one atomic word that a
// thread takes by compare-and-swap, spins on for its spin count and then
// sleeps on (std::atomic wait, a futex on Linux).
//
// Leaving is a plain release store followed by a look at the count of
// sleepers: no read-modify-write, which under contention costs the owner as
// much again as the store. That look must not pass the store, or a thread
// going to sleep in between would sleep through the leave. Instead of a
// full fence in every leave, the rare thread that goes to sleep issues the
// process-wide barrier (os::process_barrier) between counting itself and
// looking at the word: then either the leave sees the count, and wakes it,
// or the sleeper sees the word free. Where the system has no such barrier,
// the leave takes the full fence.
#include "os/critical_section.h"

#include "os/process_barrier.h"
#include "os/spin_backoff.h"
#include "os/thread_token.h"

namespace os {

CriticalSection::CriticalSection(unsigned spin_count)
    : spin_count_(spin_count), fenced_leave_(!process_barrier_available()) {}

void CriticalSection::enter() {
    const std::uintptr_t caller = thread_token();
    // Taking first: when the word is free the caller cannot be the owner,
    // and the owner's token is read only when it might be.
    if (!take()) {
        if (owner_.load(std::memory_order_relaxed) == caller) {
            ++depth_;
            return;
        }
        if (!spin_until_taken())
            sleep_until_taken();
    }
    owner_.store(caller, std::memory_order_relaxed);
}

void CriticalSection::leave() {
    if (depth_ > 0) {
        --depth_;
        return;
    }
    owner_.store(0, std::memory_order_relaxed);
    if (fenced_leave_) {
        state_.store(unowned, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) != 0)
            state_.notify_one();
        return;
    }
    state_.store(unowned, std::memory_order_release);
    // Only the compiler must keep the load below the store; the sleeper's
    // process-wide barrier orders them for the processor.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_relaxed) != 0)
        state_.notify_one();
}

bool CriticalSection::try_enter() {
    const std::uintptr_t caller = thread_token();
    if (!take()) {
        if (owner_.load(std::memory_order_relaxed) != caller)
            return false;
        ++depth_;
        return true;
    }
    owner_.store(caller, std::memory_order_relaxed);
    return true;
}

// Looks with plain loads, which share the owner's cache line instead of
// taking it away, and swaps only when the section looks free.
bool CriticalSection::spin_until_taken() {
    SpinBackoff backoff;
    for (unsigned look = 0; look < spin_count_; ++look) {
        backoff.wait();
        if (state_.load(std::memory_order_relaxed) == unowned && take())
            return true;
    }
    return false;
}

// Counted among the sleepers from before its first look at the word until
// it has taken it, so every leave in between wakes a sleeper.
void CriticalSection::sleep_until_taken() {
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    if (!fenced_leave_)
        process_barrier();
    while (!take())
        state_.wait(owned, std::memory_order_relaxed);
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace os
