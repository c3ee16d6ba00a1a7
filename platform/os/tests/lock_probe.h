// lock_probe.h - tells whether a critical section would keep out a thread
// other than the caller, by trying it from a short-lived thread.
#pragma once

#include "os/critical_section.h"
#include "test_thread.h"

#include <thread>

namespace os_test {

inline bool held_elsewhere(os::CriticalSection &lock) {
    bool entered = false;
    std::thread probe([&] {
        entered = lock.try_enter();
        if (entered)
            lock.leave();
    });
    join(probe);
    return !entered;
}

} // namespace os_test
