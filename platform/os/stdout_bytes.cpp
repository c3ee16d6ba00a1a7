// stdout_bytes.cpp - POSIX: standard output never translates line ends.
#include "os/stdout_bytes.h"

namespace os {

void stdout_bytes() {}

} // namespace os
