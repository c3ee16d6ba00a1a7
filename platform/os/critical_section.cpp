// critical_section.cpp - the critical section over the C++ runtime's
// recursive mutex (a POSIX recursive mutex on Linux).
#include "os/critical_section.h"

namespace os {

void CriticalSection::enter() { mutex_.lock(); }

void CriticalSection::leave() { mutex_.unlock(); }

bool CriticalSection::try_enter() { return mutex_.try_lock(); }

} // namespace os
