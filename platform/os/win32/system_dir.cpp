// system_dir.cpp - the Windows system directory, as the system reports it.
//
// On Windows the directory is the system's answer and nothing else: a
// setting that moved it would let whoever controls the environment choose
// the library that is loaded "from the system directory".
#include "os/system_dir.h"

#include <windows.h>

#include <climits>

namespace os {

std::size_t system_directory(char *buffer, std::size_t size) {
    const UINT capacity = size > UINT_MAX ? UINT_MAX : static_cast<UINT>(size);
    char probe[1];
    // GetSystemDirectoryA answers the length when it fits and the size
    // needed (terminator included) when it does not, as this call does.
    return GetSystemDirectoryA(buffer ? buffer : probe, buffer ? capacity : 0);
}

bool set_system_directory(const char *) { return false; }

void clear_system_directory() {}

} // namespace os
