// vm_profiler.cpp - the profiler's table in force, and the defaults of a VM
// without one.
#include "vm/vm_profiler.h"

namespace vm_profiler_detail {
bool recording = false;
}

namespace {

void no_poll() {}
void no_entry_begin(vm_entry_kind, const char *) {}
void no_event() {}

constexpr vm_profiler_hooks none = {no_poll, no_entry_begin, no_event, no_event, no_event, no_event};

// Constant-initialised, so a table given by another file's static
// initialiser is never overwritten by this one's.
const vm_profiler_hooks *in_force = &none;

} // namespace

void vm_set_profiler(const vm_profiler_hooks *hooks) {
    in_force = hooks ? hooks : &none;
    if (!hooks)
        vm_profiler_detail::recording = false;
}

const vm_profiler_hooks &vm_profiler() { return *in_force; }

void vm_set_profiling(bool on) { vm_profiler_detail::recording = on; }
