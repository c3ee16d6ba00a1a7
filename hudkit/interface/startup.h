// startup.h - the `init` operation and the screen description it reads.
#pragma once

#include "hudkit.h"

namespace hudkit {

// The start-up sequence: prepares the host's root panel (opaque black
// background, border layout), prints the banner, reads the screen size and
// rebuilds the string packages for the current level. Then the first call
// builds the viewport over the root panel (reading the theme file); every
// later call resets it. Safe to call any number of times.
void init();

// The screen as the host last described it (zero before the first init).
const screen_info &screen();

} // namespace hudkit
