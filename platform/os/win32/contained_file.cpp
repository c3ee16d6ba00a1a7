// contained_file.cpp - game-folder files over the Win32 file calls: open
// first, then compare the handle's final path (links and junctions
// followed) with the root's own final path.
#include "os/contained_file.h"
#include "os/wide_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <string>

namespace os {

namespace {
// Every sharing mode but delete: a folder held open this way cannot be
// renamed or replaced by a link while a file is made in it.
constexpr DWORD share_but_delete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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
    HANDLE release() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE handle_;
};

std::wstring joined(const std::string &root, const std::string &relative) {
    std::wstring path = widen(root);
    if (relative.empty())
        return path;
    std::wstring rest = widen(relative);
    for (wchar_t &c : rest)
        if (c == L'/')
            c = L'\\';
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path + rest;
}

HANDLE open_any(const std::wstring &path, DWORD access, DWORD share, DWORD disposition) {
    // Backup semantics lets the same call open folders; kinds are checked after.
    return CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::wstring final_path(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (got == 0)
            return {};
        if (got < path.size()) {
            path.resize(got);
            return path;
        }
        path.resize(got + 1);
    }
}

// The root's final path, or empty when it cannot be opened.
std::wstring final_root(const std::string &root) {
    FileHandle folder(open_any(joined(root, ""), FILE_READ_ATTRIBUTES, share_all, OPEN_EXISTING));
    return folder.valid() ? final_path(folder.get()) : std::wstring();
}

bool within(const std::wstring &root, const std::wstring &path) {
    if (root.empty() || path.size() < root.size())
        return false;
    // File names compare without case, as the file system does.
    if (CompareStringOrdinal(root.data(), static_cast<int>(root.size()), path.data(), static_cast<int>(root.size()),
                             TRUE) != CSTR_EQUAL)
        return false;
    return path.size() == root.size() || root.back() == L'\\' || path[root.size()] == L'\\';
}

bool is_kind(HANDLE handle, bool folder) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info))
        return false;
    return ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

Containment locate(HANDLE handle, const std::wstring &root) {
    const std::wstring path = final_path(handle);
    return !path.empty() && within(root, path) ? Containment::inside : Containment::outside;
}

std::FILE *as_stream(FileHandle &handle, int flags, const char *mode) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), flags | _O_BINARY);
    if (fd < 0)
        return nullptr;
    handle.release();
    std::FILE *file = _fdopen(fd, mode);
    if (!file)
        _close(fd);
    return file;
}

std::string folder_of(const std::string &relative) {
    const std::size_t cut = relative.rfind('/');
    return cut == std::string::npos ? std::string() : relative.substr(0, cut);
}

// Opens the folder `relative` of the tree, proven inside and held against
// renaming; invalid when it is not.
HANDLE open_folder(const std::string &root, const std::wstring &root_path, const std::string &relative,
                   Containment &result) {
    FileHandle folder(open_any(joined(root, relative), FILE_READ_ATTRIBUTES, share_but_delete, OPEN_EXISTING));
    if (!folder.valid() || !is_kind(folder.get(), true)) {
        result = Containment::missing;
        return INVALID_HANDLE_VALUE;
    }
    result = locate(folder.get(), root_path);
    return result == Containment::inside ? folder.release() : INVALID_HANDLE_VALUE;
}

// Deletes the file behind `handle` (opened with DELETE access) once closed.
void delete_on_close(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}
} // namespace

Containment open_inside(const std::string &root, const std::string &relative, std::FILE **file) {
    *file = nullptr;
    if (!contained_name(relative))
        return Containment::bad_name;
    const std::wstring root_path = final_root(root);
    if (root_path.empty())
        return Containment::missing;
    FileHandle in(open_any(joined(root, relative), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    if (!in.valid() || !is_kind(in.get(), false))
        return Containment::missing;
    if (Containment where = locate(in.get(), root_path); where != Containment::inside)
        return where;
    *file = as_stream(in, _O_RDONLY, "rb");
    return *file ? Containment::inside : Containment::missing;
}

Containment replace_inside(const std::string &root, const std::string &relative, std::FILE **file) {
    *file = nullptr;
    if (!contained_name(relative))
        return Containment::bad_name;
    const std::wstring root_path = final_root(root);
    if (root_path.empty())
        return Containment::missing;
    Containment result = Containment::missing;
    FileHandle folder(open_folder(root, root_path, folder_of(relative), result));
    if (!folder.valid())
        return result;
    // Opened without emptying: only a file proven inside is emptied, and one
    // this call made outside (through a link) is deleted again.
    FileHandle out(open_any(joined(root, relative), GENERIC_WRITE | DELETE, FILE_SHARE_READ, OPEN_ALWAYS));
    const bool made = out.valid() && GetLastError() != ERROR_ALREADY_EXISTS;
    if (!out.valid())
        return Containment::missing;
    const bool regular = is_kind(out.get(), false);
    result = regular ? locate(out.get(), root_path) : Containment::missing;
    if (result != Containment::inside) {
        if (made && regular)
            delete_on_close(out.get());
        return result;
    }
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(out.get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(out.get()))
        return Containment::missing;
    *file = as_stream(out, _O_WRONLY, "wb");
    return *file ? Containment::inside : Containment::missing;
}

Containment rename_inside(const std::string &root, const std::string &from, const std::string &to) {
    if (!contained_name(from) || !contained_name(to))
        return Containment::bad_name;
    if (folder_of(from) != folder_of(to))
        return Containment::bad_name;
    const std::wstring root_path = final_root(root);
    if (root_path.empty())
        return Containment::missing;
    Containment result = Containment::missing;
    FileHandle folder(open_folder(root, root_path, folder_of(from), result));
    if (!folder.valid())
        return result;
    // A link at either name is renamed or replaced itself, never followed.
    if (!MoveFileExW(joined(root, from).c_str(), joined(root, to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return Containment::missing;
    return Containment::inside;
}

Containment find_inside(const std::string &root, const std::string &relative, bool folder) {
    if (!contained_name(relative))
        return Containment::bad_name;
    const std::wstring root_path = final_root(root);
    if (root_path.empty())
        return Containment::missing;
    FileHandle found(open_any(joined(root, relative), FILE_READ_ATTRIBUTES, share_all, OPEN_EXISTING));
    if (!found.valid() || !is_kind(found.get(), folder))
        return Containment::missing;
    return locate(found.get(), root_path);
}

} // namespace os
