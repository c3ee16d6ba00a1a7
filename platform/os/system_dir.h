// system_dir.h - the directory that holds the operating system's own
// libraries (the stand-in for GetSystemDirectory).
//
// On Windows the system answers (GetSystemDirectory) and nothing can move
// it: set_system_directory() refuses there. Elsewhere the directory is the
// process environment variable NW_SYSTEM_DIR: the dev host and the tests set
// it with set_system_directory() before they load a library that asks for it. The
// environment is used because it is the one store every module of the process
// shares; nw_os is a static library, so a plain variable in it would be a
// separate copy inside each shared library that links it.
//
// Only an absolute path counts. A relative one would make "load by full path"
// depend on the working directory, which is the library-planting hazard the
// system directory exists to avoid.
//
// Pitfall: the environment is not guarded against concurrent writers. Set the
// directory during start-up, before other threads run.
#pragma once

#include <cstddef>

namespace os {

inline constexpr char system_directory_variable[] = "NW_SYSTEM_DIR";

// What joins a directory and a file name in a full path here.
#if defined(_WIN32)
inline constexpr char path_separator = '\\';
#else
inline constexpr char path_separator = '/';
#endif

// Copies the system directory, zero-terminated, into `buffer` of `size`
// bytes. Returns its length without the terminator when it fits; the size
// needed including the terminator when it does not (the buffer is then left
// unchanged); 0 when no usable directory is set.
std::size_t system_directory(char *buffer, std::size_t size);

// Sets the system directory for the whole process. Refuses (false) a null,
// empty or relative path.
bool set_system_directory(const char *path);

// Forgets the system directory; system_directory() then answers 0.
void clear_system_directory();

} // namespace os
