// random_bytes.h - bytes from the system's cryptographic random source.
//
// Stands in for RtlGenRandom: getrandom() on Linux (falling back to
// /dev/urandom where the kernel lacks the call). For secrets such as a
// session token, never for simulation (which wants a seeded generator).
//
// Pitfall: a false answer leaves `out` undefined; a caller must not use a
// secret made from it.
#pragma once

#include <cstddef>

namespace os {

// Fills `out` with `size` random bytes; false when the source fails.
bool random_bytes(void *out, std::size_t size);

} // namespace os
