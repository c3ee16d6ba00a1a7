// file_hooks.cpp - storage of the file hooks and reads through them.
#include "file_hooks.h"

#include <atomic>

namespace hostlua {

namespace {
// Atomic so that a late lua_setfileiofn is at least not a torn read.
std::atomic<lua_file_open_fn> open_hook_in_use{nullptr};
std::atomic<lua_file_close_fn> close_hook_in_use{nullptr};

// A length the open hook left untouched: the file's size is unknown.
constexpr int32_t length_not_reported = -1;
} // namespace

void set_file_hooks(lua_file_open_fn open_hook, lua_file_close_fn close_hook) {
    open_hook_in_use.store(open_hook);
    close_hook_in_use.store(close_hook);
}

HookedFile::HookedFile(const char *name) {
    lua_file_open_fn open = open_hook_in_use.load();
    close_ = close_hook_in_use.load();
    if (!open) {
        status_ = FileStatus::no_hooks;
        return;
    }
    int32_t length = length_not_reported;
    buffer_ = open(name, &length);
    // Without a length the end of the buffer is unknown; reading on to a NUL
    // could run past it.
    if (!buffer_ || length < 0)
        return;
    std::string_view whole(static_cast<const char *>(buffer_), static_cast<size_t>(length));
    text_ = whole.substr(0, whole.find('\0'));
    status_ = FileStatus::opened;
}

HookedFile::~HookedFile() {
    if (buffer_ && close_)
        close_(buffer_);
}

} // namespace hostlua
