// critical_section.h - the process-local lock that stands in for a Win32
// critical section.
//
// Same meaning as the Windows object: the owning thread may enter again and
// must leave once per enter; another thread blocks until the owner has left
// as often as it entered. Initialised by construction and deleted by
// destruction, so its lifetime is an object's. It also meets the standard
// Lockable requirements (lock, unlock, try_lock), so std::lock_guard and
// std::unique_lock work on it.
#pragma once

#include <cstddef>
#if !defined(_WIN32)
#include <mutex>
#endif

namespace os {

class CriticalSection {
public:
#if defined(_WIN32)
    CriticalSection();
    ~CriticalSection();
    // Room for the system's CRITICAL_SECTION (24 bytes on 32-bit Windows,
    // 40 on 64-bit), kept opaque so that users need not see <windows.h>.
    static constexpr std::size_t native_size = 6 * sizeof(void *);
#else
    CriticalSection() = default;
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
#else
    // Recursive, as the Windows critical section is.
    std::recursive_mutex mutex_;
#endif
};

} // namespace os
