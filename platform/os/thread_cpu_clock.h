// thread_cpu_clock.h - the processor time the calling thread has used.
//
// Stands in for GetThreadTimes (kernel plus user time). Only differences of
// two readings on the same thread mean anything.
//
// Pitfalls: a reading costs a system call on POSIX (some hundred
// nanoseconds), far more than perf_counter(), so it is for the edges of
// long stretches, not for every event of a hot loop. On Windows the count
// moves in steps of the scheduler's tick (some 15 ms): short stretches read
// as 0 or as one whole tick.
#pragma once

#include <cstdint>

namespace os {

// Nanoseconds of processor time used by the calling thread so far.
std::int64_t thread_cpu_ns();

} // namespace os
