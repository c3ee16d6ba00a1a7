// biased_lock.h - the memory service's lock: a critical section that the
// first thread to use it may enter and leave without touching it, until a
// second thread arrives.
//
// Most processes call the service from one thread. For them a critical
// section costs two atomic read-modify-writes per call, as much again as a
// small allocation. So the first thread to enter owns the bias: it enters
// by raising its own "inside" flag with a plain store and then reading the
// "revoked" flag, with only a compiler barrier between the two; it leaves
// by lowering the flag with a release store.
//
// The first other thread to enter revokes the bias, once and for good:
// holding the critical section, it raises "revoked", issues a process-wide
// barrier (os::process_barrier) and waits until the owner's flag is down.
// The barrier is what makes the owner's cheap entry sound: every thread has
// passed a full barrier between the revoker's store and its load, so either
// the owner's raised flag is seen by the revoker, which then waits for it to
// come down, or the owner's read sees "revoked" and the owner takes the
// critical section instead. From then on every thread, the owner included,
// uses the critical section. Where the system has no process-wide barrier
// the bias is never given and the lock is a plain critical section.
//
// Pitfalls: not reentrant (a thread inside must leave before it enters
// again); every enter is paired with the leave of the Entry it returned;
// and the revoking thread waits (yielding) until the owner leaves, so the
// owner must not wait inside for anything that waits for the lock.
#pragma once

#include "os/critical_section.h"
#include "os/thread_token.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace corekit {

class BiasedLock {
public:
    // How a thread got in, which decides how it leaves.
    enum class Entry { biased, locked };

    // One step of the revoking thread's wait for the owner to leave. The
    // default gives the processor away; tests pass a step that reports
    // that the wait has begun.
    using WaitStep = void (*)();

    explicit BiasedLock(WaitStep wait_step = yield_processor);
    BiasedLock(const BiasedLock &) = delete;
    BiasedLock &operator=(const BiasedLock &) = delete;

    // Waits until no other thread is inside, then enters.
    Entry enter() {
        if (enter_biased())
            return Entry::biased;
        enter_locked();
        return Entry::locked;
    }

    // Enters only when no other thread is inside; true when entered. A
    // thread that would have to revoke the bias while the owner is inside
    // gives up, leaving the bias revoked.
    bool try_enter(Entry &entry);

    void leave(Entry entry) {
        if (entry == Entry::biased)
            owner_inside_.store(false, std::memory_order_release);
        else
            section_.leave();
    }

    // Enters for the lifetime of the guard.
    class Guard {
    public:
        explicit Guard(BiasedLock &lock) : lock_(lock), entry_(lock.enter()) {}
        ~Guard() { lock_.leave(entry_); }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        BiasedLock &lock_;
        Entry entry_;
    };

private:
    // The processor's cache line (64 bytes on x86 and on most ARM cores;
    // std::hardware_destructive_interference_size is not stable across
    // compilers, and warns).
    static constexpr std::size_t cache_line = 64;
    // Looks at the owned section before sleeping. The service's owner
    // stays inside for one heap call, tens of nanoseconds, so a waiter
    // that sleeps pays far more than it waits. With their growing pauses
    // (os/spin_backoff.h) the looks last about 30,000 pauses, well under a
    // millisecond: longer than the owner stays inside unless it has lost
    // its processor, when sleeping is the cheaper wait.
    static constexpr unsigned section_spin_count = 40;

    static void yield_processor();

    // The owner's entry; false when the caller must take the section.
    bool enter_biased() {
        // Once revoked, the owner too leaves its flag alone: the line it
        // shares with the fields every caller reads is then never written
        // again. "Revoked" is never lowered, so a stale false only sends
        // the owner down the path below, which reads it again.
        if (revoked_.load(std::memory_order_relaxed))
            return false;
        const std::uintptr_t caller = os::thread_token();
        if (owner_.load(std::memory_order_relaxed) != caller && !claim_bias(caller))
            return false;
        owner_inside_.store(true, std::memory_order_relaxed);
        // Only the compiler must keep the store above the load; the
        // revoker's process-wide barrier orders them for the processor.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (!revoked_.load(std::memory_order_relaxed))
            return true;
        owner_inside_.store(false, std::memory_order_release);
        return false;
    }

    bool claim_bias(std::uintptr_t caller);
    void enter_locked();
    // With the section held: makes sure the owner is out of its biased
    // entry for good. `wait` false gives up instead of waiting; true when
    // the owner is out.
    bool revoke_bias(bool wait);

    // Under contention every caller writes the section's word, and the
    // line holding it moves from processor to processor; the fields after
    // it are read on every call and written about once. On lines of their
    // own, neither drags the other along.
    alignas(cache_line) os::CriticalSection section_{section_spin_count};
    // Raised once by the first other thread (or at once, without a
    // process-wide barrier); never lowered.
    alignas(cache_line) std::atomic<bool> revoked_ = false;
    // Set with the section held once the owner is known to be out for good;
    // read only with the section held.
    bool revocation_done_ = false;
    WaitStep wait_step_;
    // The bias owner's thread token; 0 (no thread) until the first enters.
    std::atomic<std::uintptr_t> owner_ = 0;
    // Written by the owner only: raised while it is inside by the bias.
    std::atomic<bool> owner_inside_ = false;
};

} // namespace corekit
