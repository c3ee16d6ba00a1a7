// startup.h - the `init` operation and the screen description it reads.
#pragma once

#include "hudkit.h"

namespace hudkit {

// The start-up sequence: prepares the host's root panel (opaque black
// background, border layout), prints the banner, reads the screen size and
// rebuilds the string packages and the font list for the current level; the
// first call also reads the theme file. Safe to call any number of times.
//
// Not yet here: building (or, on later calls, resetting) the viewport; that
// arrives with the part that owns it.
void init();

// The screen as the host last described it (zero before the first init).
const screen_info &screen();

} // namespace hudkit
