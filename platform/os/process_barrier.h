// process_barrier.h - a memory barrier that every thread of the process
// passes, issued by one of them.
//
// Stands in for FlushProcessWriteBuffers. When process_barrier() returns,
// every other thread of the process has executed a full memory barrier at
// some point between the call and the return (or was not running then,
// which implies one). This is the heavy half of an asymmetric fence: a hot
// path may order its own store before a later load with nothing more than
// a compiler barrier, as long as the rare thread that must see that store
// (or be seen by that load) issues process_barrier() between its own store
// and load. Whichever way the two threads interleave, at least one of them
// sees the other's store.
//
// Call order: ask process_barrier_available() first; only once it has said
// true may the hot path rely on the barrier. Where the system offers no
// such barrier the answer is false, and users must fall back to ordinary
// locking.
#pragma once

namespace os {

// True when process_barrier() works in this process. The first call sets
// the barrier up (on Linux: registers the process for it); later calls only
// read the stored answer. Safe from any thread.
bool process_barrier_available();

// Makes every thread of the process pass a full memory barrier, as above.
// Only after process_barrier_available() returned true; it cannot fail then.
// Costs a system call and an interrupt to each processor that runs one of
// the process's threads: for rare use only.
void process_barrier();

} // namespace os
