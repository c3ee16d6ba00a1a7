// lock_probe.h - tells whether a lock would keep out a thread other than
// the caller, by trying it from a short-lived thread: the platform tests'
// probe for a critical section, and the same probe for the memory service's
// biased lock. Probing the biased lock while its owner is inside revokes
// the bias, as any other thread's arrival would.
#pragma once

#include "memory/biased_lock.h"
#include "os/tests/lock_probe.h"

#include <thread>

namespace corekit_test {

using os_test::held_elsewhere;

inline bool held_elsewhere(corekit::BiasedLock &lock) {
    bool entered = false;
    std::thread probe([&] {
        corekit::BiasedLock::Entry entry{};
        entered = lock.try_enter(entry);
        if (entered)
            lock.leave(entry);
    });
    probe.join();
    return !entered;
}

} // namespace corekit_test
