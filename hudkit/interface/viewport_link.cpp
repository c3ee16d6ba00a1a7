// viewport_link.cpp - the one viewport link of the library.
#include "viewport_link.h"

namespace hudkit {

namespace {
ViewportLink *current = nullptr;
}

ViewportLink *viewport_link() { return current; }

void set_viewport_link(ViewportLink *link) { current = link; }

} // namespace hudkit
