// biased_lock.cpp - claiming and revoking the bias, and the locked entry.
#include "memory/biased_lock.h"

#include "os/process_barrier.h"

#include <thread>

namespace corekit {

BiasedLock::BiasedLock(WaitStep wait_step) : wait_step_(wait_step) {
    if (os::process_barrier_available())
        return;
    // Nothing could stop an owner inside by the bias: never give it.
    revoked_.store(true, std::memory_order_relaxed);
    revocation_done_ = true;
}

void BiasedLock::yield_processor() { std::this_thread::yield(); }

// Only the first thread ever succeeds. A thread that gets the owner's token
// after the owner has ended inherits the bias, which is sound: the token is
// handed on only once the owner is gone, so two threads never share it.
bool BiasedLock::claim_bias(std::uintptr_t caller) {
    if (revoked_.load(std::memory_order_relaxed))
        return false;
    std::uintptr_t unclaimed = 0;
    return owner_.compare_exchange_strong(unclaimed, caller, std::memory_order_relaxed);
}

void BiasedLock::enter_locked() {
    section_.enter();
    if (!revocation_done_)
        revoke_bias(true);
}

bool BiasedLock::try_enter(Entry &entry) {
    if (enter_biased()) {
        entry = Entry::biased;
        return true;
    }
    if (!section_.try_enter())
        return false;
    if (!revocation_done_ && !revoke_bias(false)) {
        section_.leave();
        return false;
    }
    entry = Entry::locked;
    return true;
}

bool BiasedLock::revoke_bias(bool wait) {
    // Sequentially consistent, so that no compiler moves it past the barrier.
    revoked_.store(true, std::memory_order_seq_cst);
    // After this, an owner that had not yet read "revoked" has its flag up
    // where this thread sees it; one that reads later sees "revoked".
    os::process_barrier();
    // The acquire pairs with the owner's release on leaving, so all it did
    // inside happens before what this thread does next.
    while (owner_inside_.load(std::memory_order_acquire)) {
        if (!wait)
            return false;
        wait_step_();
    }
    revocation_done_ = true;
    return true;
}

} // namespace corekit
