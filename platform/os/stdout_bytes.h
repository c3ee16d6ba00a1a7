// stdout_bytes.h - standard output written byte for byte.
//
// A Windows program's C runtime writes "\r\n" for every "\n" on standard
// output unless told otherwise; the mod-maker tools print texts (string
// package dumps, findings) that must come out the same on every system, so
// they call this first, before anything is printed.
#pragma once

namespace os {

void stdout_bytes();

} // namespace os
