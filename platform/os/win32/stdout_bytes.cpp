// stdout_bytes.cpp - Windows: standard output in binary mode, so "\n"
// stays one byte.
#include "os/stdout_bytes.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace os {

void stdout_bytes() { _setmode(_fileno(stdout), _O_BINARY); }

} // namespace os
