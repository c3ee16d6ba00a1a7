// critical_section.cpp - the critical section as the Win32 object itself,
// with a spin of its own in front of the system's wait.
#include "os/critical_section.h"

#include "os/spin_backoff.h"

#include <windows.h>

#include <new>

namespace os {

namespace {
// The object lives in the class's own byte storage, so a size that does not fit must stop the
// build.
static_assert(sizeof(CRITICAL_SECTION) <= CriticalSection::native_size, "storage too small");
static_assert(alignof(CRITICAL_SECTION) <= alignof(void *), "storage misaligned");

CRITICAL_SECTION *native(unsigned char *storage) {
    // The bytes' address does not itself count as a pointer to the object built there; launder
    // yields one.
    return std::launder(reinterpret_cast<CRITICAL_SECTION *>(storage));
}
} // namespace

CriticalSection::CriticalSection(unsigned spin_count) : spin_count_(spin_count) {
    InitializeCriticalSection(new (section_) CRITICAL_SECTION);
}

CriticalSection::~CriticalSection() { DeleteCriticalSection(native(section_)); }

// Looks by trying: the system's own spin (InitializeCriticalSectionAndSpinCount)
// gives up whenever another thread already sleeps in the section, and
// under Wine it made two threads five times slower than no spin at all.
void CriticalSection::enter() {
    CRITICAL_SECTION *section = native(section_);
    SpinBackoff backoff;
    for (unsigned look = 0; look < spin_count_; ++look) {
        if (TryEnterCriticalSection(section))
            return;
        backoff.wait();
    }
    EnterCriticalSection(section);
}

void CriticalSection::leave() { LeaveCriticalSection(native(section_)); }

// Never waits: false means another thread holds it. The owner gets true again and owes one more
// leave().
bool CriticalSection::try_enter() { return TryEnterCriticalSection(native(section_)) != 0; }

} // namespace os
