// host_access.cpp - reading texts through the globals record.
#include "api/host_access.h"

#include "vm/vm_state.h"

const char *host_text(ms_string_handle handle) {
    if (!vm.globals || !vm.globals->string_base)
        return "";
    return vm.globals->string_base + handle;
}
