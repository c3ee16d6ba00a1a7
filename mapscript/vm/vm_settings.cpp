// vm_settings.cpp - the host console variables read by the VM.
#include "vm/vm_settings.h"

#include "vm/vm_state.h"

namespace {

// The longest budget that means anything: a level stuck for a day is stuck.
constexpr float max_budget_ms = 24.0f * 60 * 60 * 1000;

ms_cvar *traceback_variable = nullptr;
ms_cvar *budget_variable = nullptr;

ms_cvar *find_variable(const char *name) { return vm.host.cvar_get ? vm.host.cvar_get(name) : nullptr; }

} // namespace

void vm_settings_refresh() {
    traceback_variable = find_variable("ms_traceback");
    budget_variable = find_variable("ms_script_budget_ms");
}

bool vm_traceback_wanted() { return traceback_variable && traceback_variable->value > 0.0f; }

uint32_t vm_budget_ms() {
    if (!budget_variable)
        return vm_default_budget_ms;
    float value = budget_variable->value;
    if (!(value >= 0.0f)) // negative or NaN
        return vm_default_budget_ms;
    if (value > max_budget_ms)
        value = max_budget_ms;
    return static_cast<uint32_t>(value);
}
