// test_thread.h - joins a test's thread where the thread library may lose
// track of one that has ended.
//
// Under Wine and heavy load, MinGW's thread library now and then answers
// the join of a thread that has ended with "no such process". std::thread
// then stays joinable, and its destructor ends the whole test program in
// std::terminate. The thread has run to its end either way, so that answer
// counts as joined here; any other failure stays a failure. The product
// joins no std::thread on Windows; only these tests do.
#pragma once

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace os_test {

inline void join(std::thread &thread) {
    try {
        thread.join();
    } catch (const std::system_error &failure) {
        if (failure.code() != std::errc::no_such_process)
            throw;
        // Neither join nor detach can let the object go now: it is moved
        // into one that is never destroyed (a few bytes, on that path only).
        static_cast<void>(new std::thread(std::move(thread)));
    }
}

inline void join_all(std::vector<std::thread> &threads) {
    for (std::thread &thread : threads)
        join(thread);
}

} // namespace os_test
