// file_ops.cpp - whole-file operations over POSIX calls.
#include "os/file_ops.h"

#include "os/descriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {
// New files get the usual user-writable mode; the umask still applies.
constexpr mode_t new_file_mode = 0644;

// Size of one read while copying: large enough for few system calls, small
// enough for the stack.
constexpr std::size_t copy_chunk_bytes = 64 * 1024;
// The permission bits a copy takes over from its source.
constexpr mode_t permission_bits = 0777;
// Appended to the target's name for the copy in progress; mkostemp fills in
// the X's so that two copies never share a file.
constexpr char copy_in_progress_suffix[] = ".copy-XXXXXX";

int open_for_replacing(const std::string &path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, new_file_mode);
}

// Writes all of `size` bytes, going on after short writes and interrupts.
bool write_all(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// Copies everything from `in` to `out`; false on the first failing call.
bool pump(int in, int out) {
    char buffer[copy_chunk_bytes];
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!write_all(out, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

// A new file beside `target` (same folder, so a rename can replace the
// target), removed again unless kept.
class FileInProgress {
public:
    explicit FileInProgress(const std::string &target) : path_(target + copy_in_progress_suffix) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0)
            path_.clear();
    }
    ~FileInProgress() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    FileInProgress(const FileInProgress &) = delete;
    FileInProgress &operator=(const FileInProgress &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes the file (a failed write may only show here) and renames it to
    // `target`; on success it is no longer ours to remove.
    bool replace(const std::string &target) {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 || ::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    std::string path_;
    int fd_ = -1;
};

// True when `path` names the file already open as `fd`.
bool same_file(int fd, const std::string &path) {
    struct stat open_info {};
    struct stat path_info {};
    if (::fstat(fd, &open_info) != 0 || ::stat(path.c_str(), &path_info) != 0)
        return false;
    return open_info.st_dev == path_info.st_dev && open_info.st_ino == path_info.st_ino;
}
} // namespace

bool file_exists(const std::string &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return !S_ISDIR(info.st_mode);
}

bool copy_file(const std::string &from, const std::string &to) {
    Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat source {};
    if (!in.valid() || ::fstat(in.get(), &source) != 0)
        return false;
    // A file copied onto itself (through a link) is refused, as the system's
    // own copy refuses it.
    if (same_file(in.get(), to))
        return false;
    // Never rewritten in place: a loaded library is not locked here, and a
    // process running its code would crash as the pages changed under it.
    FileInProgress out(to);
    if (!out.valid())
        return false;
    if (!pump(in.get(), out.get()) || ::fchmod(out.get(), source.st_mode & permission_bits) != 0)
        return false;
    return out.replace(to);
}

bool rename_file(const std::string &from, const std::string &to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool create_empty_file(const std::string &path) {
    Descriptor out(open_for_replacing(path));
    if (!out.valid())
        return false;
    return out.close_checked();
}

bool write_whole_file(const std::string &path, std::string_view bytes) {
    Descriptor out(open_for_replacing(path));
    if (!out.valid())
        return false;
    if (!write_all(out.get(), bytes.data(), bytes.size()))
        return false;
    return out.close_checked();
}

} // namespace os
