// display_probe.h - whether a window could be shown to the user at all.
//
// A window toolkit that cannot reach a display ends the process instead of
// failing, so a host that may run headless asks first. On Windows there is
// always a desktop; on Linux an X display must be named in DISPLAY and
// accept a connection.
#pragma once

#include <string>

namespace os {

// True when an X display accepts a connection; otherwise false with `why`
// set to a sentence for the console.
bool x_display_available(std::string &why);

} // namespace os
