// process_barrier.cpp - the process-wide barrier as the Win32 call itself:
// FlushProcessWriteBuffers interrupts every processor that runs a thread of
// the process and returns once each has flushed its write queue (a full
// barrier on that processor).
#include "os/process_barrier.h"

#include <windows.h>

namespace os {

// Present since Windows Vista; nothing to set up.
bool process_barrier_available() { return true; }

void process_barrier() { FlushProcessWriteBuffers(); }

} // namespace os
