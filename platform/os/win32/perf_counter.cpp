// perf_counter.cpp - the Windows high-resolution performance counter.
#include "os/perf_counter.h"

#include <windows.h>

namespace os {

// Both calls always succeed on Windows XP and later.
std::int64_t perf_counter_frequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

std::int64_t perf_counter() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

} // namespace os
