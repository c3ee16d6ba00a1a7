// critical_section.h - the process-local lock that stands in for a Win32
// critical section.
//
// Same meaning as the Windows object: the owning thread may enter again and
// must leave once per enter; another thread blocks until the owner has left
// as often as it entered. Initialised by construction and deleted by
// destruction, so its lifetime is an object's. It also meets the standard
// Lockable requirements (lock, unlock, try_lock), so std::lock_guard and
// std::unique_lock work on it.
//
// A spin count, as InitializeCriticalSectionAndSpinCount takes: a thread
// that finds the section owned looks again up to that many times, pausing
// a little longer after each look, before it goes to sleep in the system.
// Worth it where the owner stays inside for well under a microsecond: a
// sleep and its wake-up cost two system calls and some microseconds, many
// times what the owner spends inside. 0 sleeps at once. Entering and leaving
// an unowned section makes no system call, whatever the spin count.
#pragma once

#include <cstddef>
#if !defined(_WIN32)
#include <atomic>
#include <cstdint>
#endif

namespace os {

class CriticalSection {
public:
    explicit CriticalSection(unsigned spin_count = 0);
#if defined(_WIN32)
    ~CriticalSection();
    // Room for the system's CRITICAL_SECTION (24 bytes on 32-bit Windows,
    // 40 on 64-bit), kept opaque so that users need not see <windows.h>.
    static constexpr std::size_t native_size = 6 * sizeof(void *);
#endif
    CriticalSection(const CriticalSection &) = delete;
    CriticalSection &operator=(const CriticalSection &) = delete;

    void enter();
    void leave();
    // Enters only when no other thread owns the section; true when entered.
    bool try_enter();

    void lock() { enter(); }
    void unlock() { leave(); }
    bool try_lock() { return try_enter(); }

private:
#if defined(_WIN32)
    alignas(void *) unsigned char section_[native_size];
    const unsigned spin_count_;
#else
    enum State : std::uint32_t { unowned, owned };

    bool take() {
        std::uint32_t expected = unowned;
        return state_.compare_exchange_strong(expected, owned, std::memory_order_acquire, std::memory_order_relaxed);
    }
    bool spin_until_taken();
    void sleep_until_taken();

    std::atomic<std::uint32_t> state_ = unowned;
    // The owner's thread token (0 while unowned), for the owner's reentry;
    // written by the owner only, so a thread that reads its own token here
    // is the owner.
    std::atomic<std::uintptr_t> owner_ = 0;
    // Enters of the owner beyond its first; touched by the owner only.
    std::uint32_t depth_ = 0;
    const unsigned spin_count_;
    // Without a process-wide barrier, every leave orders its release
    // before its look at sleepers_ with a full fence (see the .cpp).
    const bool fenced_leave_;
    // Threads asleep or about to sleep on state_; a leave that finds none
    // makes no system call. Every leave reads it and almost none writes it,
    // so it keeps a cache line of its own, away from the word that the
    // waiting threads keep taking from the owner.
    alignas(64) std::atomic<std::uint32_t> sleepers_ = 0;
#endif
};

} // namespace os
