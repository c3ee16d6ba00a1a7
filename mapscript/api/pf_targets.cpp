// pf_targets.cpp - target firing and scheduled calls.
#include "api/pf_targets.h"

#include "api/host_access.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

// Fires targets at once through the host, or hands delayed firing and function calls to the VM's
// timers. Without an activator nothing is fired or queued, and the immediate form returns 0. The
// plain forms pass a value of 0 to the full ones.
int32_t pf_fire_targets(const char *target, const vm_entity_struct *activator, int32_t code, float value) {
    ms_entity *handle = handle_or_null(activator);
    if (!handle || !host_has(vm.host.fire_targets, "fire_targets"))
        return 0;
    return vm.host.fire_targets(text_or_empty(target), handle, code, value);
}

int32_t pf_fire_targets_plain(const char *target, const vm_entity_struct *activator, int32_t code) {
    return pf_fire_targets(target, activator, code, 0.0f);
}

void pf_fire_targets_delayed(const char *target, const vm_entity_struct *activator, int32_t code, float value,
                             float delay) {
    // The activator is resolved when the script calls, not when the delay ends, so the timer
    // receives the host's handle.
    ms_entity *handle = handle_or_null(activator);
    if (handle)
        add_delayed_fire(text_or_empty(target), handle, code, value, delay);
}

void pf_fire_targets_delayed_plain(const char *target, const vm_entity_struct *activator, int32_t code, float delay) {
    pf_fire_targets_delayed(target, activator, code, 0.0f, delay);
}

void pf_call_function(const char *name, float delay) { call_function_after(text_or_empty(name), delay); }

void pf_set_timer(const char *name, float interval) { set_periodic_timer(name, interval); }
