// file_ops.h - the few whole-file operations a launcher needs: existence,
// copy, rename, an empty marker and a file written in one piece.
//
// Stands in for GetFileAttributes / CopyFile / MoveFile / CreateFile. Paths
// are used exactly as given (relative ones against the current directory);
// nothing is resolved or normalised. Every call answers true on success and
// never throws.
#pragma once

#include <string>
#include <string_view>

namespace os {

// True when something that is not a directory exists at `path`.
bool file_exists(const std::string &path);

// Copies `from` over `to`, replacing a file of that name. The copy is
// written to a new file beside `to` and then renamed over it, so a process
// that has the old file loaded or open keeps the old contents; the new file
// takes the permission bits of `from`. Fails, leaving `to` as it was, when
// `from` cannot be read, the new file cannot be written (a missing folder, no
// permission) or it cannot replace `to` (a directory in its place).
bool copy_file(const std::string &from, const std::string &to);

// Renames `from` to `to`. Pitfall: on POSIX an existing `to` is replaced,
// where Windows would refuse; callers that must keep `to` check it first.
bool rename_file(const std::string &from, const std::string &to);

// Creates `path` with zero bytes, emptying a file that is already there.
bool create_empty_file(const std::string &path);

// Creates `path` (replacing any file of that name) holding exactly `bytes`.
// False when the file cannot be created or the bytes do not all reach it.
bool write_whole_file(const std::string &path, std::string_view bytes);

} // namespace os
