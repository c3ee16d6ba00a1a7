// text_lookup.h - the library's texts by key: the one package set and the
// lookups every panel and menu uses.
//
// A lookup returns one of four result buffers of 8192 bytes, used in turn:
// a result stays valid until four more lookups have been made, so copy a
// text that must live longer. A missing text comes back as its key.
// Main thread only; nothing here is locked.
#pragma once

#include "package_set.h"

namespace hudkit {

inline constexpr int result_buffer_size = 8192;
inline constexpr int result_buffer_count = 4;

// Drops the previous package set, closing its files, and builds a new one
// for the host's current level (init, every call).
void rebuild_packages();

// The current package set.
PackageSet &packages();

// The text of `key` in "GameUI". An empty (or null) key gives "" without a
// lookup and without using a result buffer.
const char *lookup(const char *key);

// The text of `key` in the level's package, else in "GameUI". An empty key
// gives "".
const char *lookup_level(const char *key);

} // namespace hudkit
