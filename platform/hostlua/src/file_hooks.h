// file_hooks.h - the process-wide hooks through which #include reads files,
// and HookedFile, which holds one file read through them and gives it back.
#pragma once

#include "hostlua.h"

#include <string_view>

namespace hostlua {

void set_file_hooks(lua_file_open_fn open_hook, lua_file_close_fn close_hook);

enum class FileStatus { opened, no_hooks, unreadable };

// Reads a whole file through the open hook and returns the buffer through
// the close hook that was set when it was read.
class HookedFile {
public:
    explicit HookedFile(const char *name);
    ~HookedFile();
    HookedFile(const HookedFile &) = delete;
    HookedFile &operator=(const HookedFile &) = delete;

    FileStatus status() const { return status_; }
    // The file's text: its reported length, cut at the first NUL byte.
    std::string_view text() const { return text_; }

private:
    void *buffer_ = nullptr;
    lua_file_close_fn close_ = nullptr;
    std::string_view text_;
    FileStatus status_ = FileStatus::unreadable;
};

} // namespace hostlua
