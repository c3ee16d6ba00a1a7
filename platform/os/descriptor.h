// descriptor.h - a POSIX file descriptor owned by an object: closed on every
// way out of the scope that holds it. Header-only, for the POSIX
// implementations of this folder; the Win32 ones hold handles instead.
#pragma once

#include <unistd.h>

namespace os {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Gives the descriptor up to the caller, who closes it.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes now and reports whether the close succeeded: on some file
    // systems a failed write only shows up here.
    bool close_checked() { return ::close(release()) == 0; }

private:
    int fd_;
};

} // namespace os
