// file_ops.cpp - whole-file operations over the Win32 file calls.
#include "os/file_ops.h"

#include <windows.h>

#include <string>

namespace os {

namespace {
// Owns one file handle and closes it on every way out.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid())
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

    bool close_checked() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

HANDLE open_for_replacing(const std::string &path) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// WriteFile takes at most a DWORD per call; go on after short writes.
bool write_all(HANDLE file, const char *data, std::size_t size) {
    constexpr std::size_t most_per_call = 1u << 30;
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size < most_per_call ? size : most_per_call);
        DWORD done = 0;
        if (!WriteFile(file, data, chunk, &done, nullptr) || done == 0)
            return false;
        data += done;
        size -= done;
    }
    return true;
}
} // namespace

bool file_exists(const std::string &path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder part of `path`, for a file made beside it ("." when none).
std::string folder_of(const std::string &path) {
    const std::size_t cut = path.find_last_of("\\/:");
    if (cut == std::string::npos)
        return ".";
    return path.substr(0, cut + 1);
}

// The copy goes to a new file beside `to` and is then renamed over it: a
// library that a running program has loaded is never rewritten in place,
// and a failed copy leaves `to` as it was.
bool copy_file(const std::string &from, const std::string &to) {
    char temporary[MAX_PATH];
    // Creates an empty file of a fresh name, so no one else's file is taken.
    if (GetTempFileNameA(folder_of(to).c_str(), "nwc", 0, temporary) == 0)
        return false;
    if (CopyFileA(from.c_str(), temporary, FALSE) &&
        MoveFileExA(temporary, to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary);
    return false;
}

// Windows refuses to rename over an existing file, as the header says.
bool rename_file(const std::string &from, const std::string &to) {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool create_empty_file(const std::string &path) {
    FileHandle out(open_for_replacing(path));
    return out.valid() && out.close_checked();
}

bool write_whole_file(const std::string &path, std::string_view bytes) {
    FileHandle out(open_for_replacing(path));
    if (!out.valid())
        return false;
    if (!write_all(out.get(), bytes.data(), bytes.size()))
        return false;
    return out.close_checked();
}

} // namespace os
