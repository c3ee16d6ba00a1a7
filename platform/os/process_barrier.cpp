// process_barrier.cpp - the process-wide barrier over Linux's membarrier
// system call (private expedited: interrupts only the processors that run
// this process's threads, and returns once each has passed a barrier).
// Other POSIX systems have no such call and report it unavailable.
#include "os/process_barrier.h"

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <cstdlib>

namespace os {

#if defined(__linux__)

namespace {

// The C library has no wrapper for this call.
long membarrier(int command) { return syscall(__NR_membarrier, command, 0, 0); }

// The private expedited barrier needs the kernel to offer it (4.14 and
// later) and the process to register for it once.
bool register_for_barrier() {
    const long offered = membarrier(MEMBARRIER_CMD_QUERY);
    if (offered < 0 || (offered & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
        return false;
    return membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

} // namespace

bool process_barrier_available() {
    // A function-local static: registered once, whichever thread asks first.
    static const bool available = register_for_barrier();
    return available;
}

void process_barrier() {
    if (membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
        return;
    // Only an unregistered process is refused. The registration belongs to
    // the address space; should a forked child or an exec'd image ever come
    // without it, registering again (which is idempotent) mends that.
    if (membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0 &&
        membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
        return;
    // Availability was confirmed, so this is a broken kernel. Carrying on
    // would let two threads into what callers protect with the barrier.
    std::abort();
}

#else

bool process_barrier_available() { return false; }

void process_barrier() {
    // Never called: users ask process_barrier_available() first.
    std::abort();
}

#endif

} // namespace os
