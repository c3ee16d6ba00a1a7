// library_teardown.cpp - the POSIX answer: destructors cannot tell dlclose
// from exit, so every teardown is taken as the process's exit.
#include "os/library_teardown.h"

namespace os {

LibraryTeardown library_teardown_reason() { return LibraryTeardown::process_exit; }

} // namespace os
