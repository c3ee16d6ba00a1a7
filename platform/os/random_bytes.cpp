// random_bytes.cpp - the kernel's random source: getrandom(), or
// /dev/urandom on kernels older than the call.
#include "os/random_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace os {

namespace {

bool read_urandom(unsigned char *out, std::size_t size) {
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (size > 0) {
        ssize_t got = read(fd, out, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            close(fd);
            return false;
        }
        out += got;
        size -= static_cast<std::size_t>(got);
    }
    close(fd);
    return true;
}

} // namespace

bool random_bytes(void *out, std::size_t size) {
    unsigned char *next = static_cast<unsigned char *>(out);
    while (size > 0) {
        // Requests above 256 bytes may come back short; the loop takes the
        // rest.
        ssize_t got = getrandom(next, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == ENOSYS)
            return read_urandom(next, size);
        if (got <= 0)
            return false;
        next += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace os
