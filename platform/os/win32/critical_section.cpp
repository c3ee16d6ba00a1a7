// critical_section.cpp - the critical section as the Win32 object itself.
#include "os/critical_section.h"

#include <windows.h>

#include <new>

namespace os {

namespace {
static_assert(sizeof(CRITICAL_SECTION) <= CriticalSection::native_size, "storage too small");
static_assert(alignof(CRITICAL_SECTION) <= alignof(void *), "storage misaligned");

CRITICAL_SECTION *native(unsigned char *storage) {
    return std::launder(reinterpret_cast<CRITICAL_SECTION *>(storage));
}
} // namespace

CriticalSection::CriticalSection(unsigned spin_count) {
    // Cannot fail since Windows Vista.
    InitializeCriticalSectionAndSpinCount(new (section_) CRITICAL_SECTION, spin_count);
}

CriticalSection::~CriticalSection() { DeleteCriticalSection(native(section_)); }

void CriticalSection::enter() { EnterCriticalSection(native(section_)); }

void CriticalSection::leave() { LeaveCriticalSection(native(section_)); }

bool CriticalSection::try_enter() { return TryEnterCriticalSection(native(section_)) != 0; }

} // namespace os
