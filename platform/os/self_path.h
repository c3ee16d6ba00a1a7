// self_path.h - the full path of the running program's own executable file.
//
// Stands in for GetModuleFileName(NULL, ...). On Linux the kernel's record of
// the executable is read, so the answer is absolute with symbolic links
// resolved, whatever the program was started as.
#pragma once

#include <string>

namespace os {

// The executable's full path, or "" when the system cannot tell (no /proc).
std::string own_executable_path();

} // namespace os
