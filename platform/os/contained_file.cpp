// contained_file.cpp - game-folder files over POSIX calls: open first, then
// prove that the opened inode is the one the fully resolved path names, and
// that this path lies inside the resolved root.
#include "os/contained_file.h"

#include "os/descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {
// New files get the usual user-writable mode; the umask still applies.
constexpr mode_t new_file_mode = 0644;
// A leaf link is followed by resolving it and opening the result again; the
// result is resolved already, so a second link there means the tree changed
// under us. A few rounds, then refuse.
constexpr int most_leaf_links = 4;

std::string resolved(const std::string &path) {
    char *real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string result(real);
    std::free(real);
    return result;
}

bool within(const std::string &root, const std::string &path) {
    if (root == "/")
        return !path.empty() && path.front() == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

std::string joined(const std::string &root, const std::string &relative) {
    return relative.empty() ? root : root + "/" + relative;
}

// Where the opened `fd` lies: `full` resolved now must name the very same
// inode, else a link changed between the open and this look.
Containment locate(int fd, const std::string &full, const std::string &root) {
    struct stat opened {};
    struct stat named {};
    const std::string real = resolved(full);
    if (real.empty() || ::fstat(fd, &opened) != 0 || ::stat(real.c_str(), &named) != 0)
        return Containment::outside;
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return Containment::outside;
    return within(root, real) ? Containment::inside : Containment::outside;
}

bool is_kind(int fd, bool folder) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    return folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// The descriptor as a stdio stream, back in blocking mode (it was opened
// non-blocking so that a FIFO could not hold the open).
std::FILE *as_stream(Descriptor &fd, const char *mode) {
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return nullptr;
    std::FILE *file = ::fdopen(fd.get(), mode);
    if (file)
        fd.release();
    return file;
}

// Splits "a/b/c" into "a/b" and "c" ("" and "c" for a bare name).
void split_leaf(const std::string &relative, std::string &folder, std::string &leaf) {
    const std::size_t cut = relative.rfind('/');
    folder = cut == std::string::npos ? std::string() : relative.substr(0, cut);
    leaf = cut == std::string::npos ? relative : relative.substr(cut + 1);
}

// Opens the folder `relative` of the tree, proven inside; -1 when it is not.
int open_folder(const std::string &root, const std::string &relative, Containment &result) {
    const std::string full = joined(root, relative);
    Descriptor folder(::open(full.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        result = Containment::missing;
        return -1;
    }
    result = locate(folder.get(), full, root);
    return result == Containment::inside ? folder.release() : -1;
}

Containment replace_at(const std::string &root, const std::string &relative, std::FILE **file, int links) {
    std::string folder_name, leaf;
    split_leaf(relative, folder_name, leaf);
    Containment result = Containment::missing;
    Descriptor folder(open_folder(root, folder_name, result));
    if (!folder.valid())
        return result;
    // Not emptied yet: a device or FIFO in the file's place stays untouched.
    Descriptor out(::openat(folder.get(), leaf.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                            new_file_mode));
    if (!out.valid() && errno == ELOOP) {
        const std::string target = resolved(joined(root, relative));
        if (links >= most_leaf_links || target.empty() || !within(root, target) || target == root)
            return Containment::outside;
        return replace_at(root, target.substr(root == "/" ? 1 : root.size() + 1), file, links + 1);
    }
    if (!out.valid() || !is_kind(out.get(), false) || ::ftruncate(out.get(), 0) != 0)
        return Containment::missing;
    *file = as_stream(out, "wb");
    return *file ? Containment::inside : Containment::missing;
}
} // namespace

Containment open_inside(const std::string &root, const std::string &relative, std::FILE **file) {
    *file = nullptr;
    if (!contained_name(relative))
        return Containment::bad_name;
    const std::string real_root = resolved(root);
    if (real_root.empty())
        return Containment::missing;
    const std::string full = joined(real_root, relative);
    Descriptor in(::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!in.valid() || !is_kind(in.get(), false))
        return Containment::missing;
    if (Containment where = locate(in.get(), full, real_root); where != Containment::inside)
        return where;
    *file = as_stream(in, "rb");
    return *file ? Containment::inside : Containment::missing;
}

Containment replace_inside(const std::string &root, const std::string &relative, std::FILE **file) {
    *file = nullptr;
    if (!contained_name(relative))
        return Containment::bad_name;
    const std::string real_root = resolved(root);
    if (real_root.empty())
        return Containment::missing;
    return replace_at(real_root, relative, file, 0);
}

Containment rename_inside(const std::string &root, const std::string &from, const std::string &to) {
    if (!contained_name(from) || !contained_name(to))
        return Containment::bad_name;
    std::string from_folder, from_leaf, to_folder, to_leaf;
    split_leaf(from, from_folder, from_leaf);
    split_leaf(to, to_folder, to_leaf);
    if (from_folder != to_folder)
        return Containment::bad_name;
    const std::string real_root = resolved(root);
    if (real_root.empty())
        return Containment::missing;
    Containment result = Containment::missing;
    Descriptor folder(open_folder(real_root, from_folder, result));
    if (!folder.valid())
        return result;
    // Names of one proven folder: neither leaf is followed if it is a link.
    if (::renameat(folder.get(), from_leaf.c_str(), folder.get(), to_leaf.c_str()) != 0)
        return Containment::missing;
    return Containment::inside;
}

Containment find_inside(const std::string &root, const std::string &relative, bool folder) {
    if (!contained_name(relative))
        return Containment::bad_name;
    const std::string real_root = resolved(root);
    if (real_root.empty())
        return Containment::missing;
    const std::string full = joined(real_root, relative);
    Descriptor found(::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!found.valid() || !is_kind(found.get(), folder))
        return Containment::missing;
    return locate(found.get(), full, real_root);
}

} // namespace os
