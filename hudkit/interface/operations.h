// operations.h - the nine operations handed to the host.
#pragma once

#include "hudkit.h"

namespace hudkit {

// Fills words 1 to 9 of `ops` in table order; the size word is left alone.
void fill_operations(hudkit_ops &ops);

} // namespace hudkit
