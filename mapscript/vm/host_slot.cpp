// host_slot.cpp - reporting an empty slot of the host's table.
#include "vm/host_slot.h"

#include "vm/vm_error.h"

bool host_slot_present(bool filled, const char *name) {
    if (!filled)
        vm_error(vm_severity::nonfatal, "host function %s is missing\n", name);
    return filled;
}
