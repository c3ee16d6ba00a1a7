// random_bytes.cpp - the system's random source through RtlGenRandom
// (advapi32's SystemFunction036), there since Windows XP.
#include "os/random_bytes.h"

#include <windows.h>
#include <ntsecapi.h>

namespace os {

bool random_bytes(void *out, std::size_t size) {
    unsigned char *next = static_cast<unsigned char *>(out);
    while (size > 0) {
        // The call takes a 32-bit count.
        ULONG ask = size > 0x10000u ? 0x10000u : static_cast<ULONG>(size);
        if (!RtlGenRandom(next, ask))
            return false;
        next += ask;
        size -= ask;
    }
    return true;
}

} // namespace os
