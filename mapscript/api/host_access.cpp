// host_access.cpp - guards around the host table and the globals record.
#include "api/host_access.h"

#include "vm/vm_error.h"
#include "vm/vm_state.h"

bool host_slot_present(bool filled, const char *name) {
    if (!filled)
        vm_error(vm_severity::nonfatal, "host function %s is missing\n", name);
    return filled;
}

const char *host_text(ms_string_handle handle) {
    if (!vm.globals || !vm.globals->string_base)
        return "";
    return vm.globals->string_base + handle;
}
