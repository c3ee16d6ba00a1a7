// key_filter.h - which key events the host may act on.
#pragma once

namespace hudkit {

// The `key_event` operation: 1 lets the host handle the key, 0 swallows it.
// Keys belong to the host while its own key handling is active, and keys
// bound to the console toggle or to a "menu_" command always do; while the
// viewport captures input every other key press is swallowed. Releases always
// reach the host. The key number is not examined.
int key_filter(int down, int keynum, const char *binding);

} // namespace hudkit
