// module_entry.cpp - entry-point services for libraries loaded with attach.
#include "os/module_entry.h"

namespace os {

void module_disable_thread_notifications(void *) {}

} // namespace os
