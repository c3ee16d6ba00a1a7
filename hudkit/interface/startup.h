// startup.h - the `init` operation and the screen description it reads.
#pragma once

#include "hudkit.h"

namespace hudkit {

// The start-up sequence: prepares the host's root panel (opaque black
// background, border layout), prints the banner, reads the screen size and
// rebuilds the font list for it. Safe to call any number of times.
//
// Not yet here: loading the string packages and building (or, on later calls,
// resetting) the viewport; those arrive with the parts that own them.
void init();

// The screen as the host last described it (zero before the first init).
const screen_info &screen();

} // namespace hudkit
