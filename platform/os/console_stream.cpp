// console_stream.cpp - POSIX: poll and read on the descriptor itself.
#include "os/console_stream.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace os {

InputWait input_wait(int fd, std::chrono::milliseconds within) {
    const long long ms = within.count() < 0 ? 0 : within.count();
    pollfd input{fd, POLLIN, 0};
    int ready = ::poll(&input, 1, static_cast<int>(ms > INT_MAX ? INT_MAX : ms));
    if (ready > 0)
        return InputWait::ready;
    // An interrupted wait is a short one: the caller looks again next frame.
    return ready == 0 || errno == EINTR ? InputWait::timed_out : InputWait::failed;
}

long input_read(int fd, char *buffer, std::size_t size) {
    ssize_t n = ::read(fd, buffer, size);
    if (n < 0)
        return errno == EINTR || errno == EAGAIN ? -1 : 0; // a broken stream ends the input
    return static_cast<long>(n);
}

bool is_terminal(int fd) { return ::isatty(fd) != 0; }

void standard_output_write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace os
