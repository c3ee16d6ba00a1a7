// vm_settings.cpp - the host console variables read by the VM.
#include "vm/vm_settings.h"

#include "vm/vm_state.h"

#include <cstdint>

namespace {

// The longest budget that means anything: a level stuck for a day is stuck.
constexpr float max_budget_ms = 24.0f * 60 * 60 * 1000;

ms_cvar *traceback_variable = nullptr;
ms_cvar *budget_variable = nullptr;
ms_cvar *memory_variable = nullptr;
ms_cvar *debug_port_variable = nullptr;
ms_cvar *debug_token_variable = nullptr;

constexpr float max_port = 65535.0f;

constexpr int bytes_per_mb_shift = 20;
// The most megabytes a size_t can count in bytes.
constexpr float max_memory_mb = static_cast<float>(SIZE_MAX >> bytes_per_mb_shift);

ms_cvar *find_variable(const char *name) { return vm.host.cvar_get ? vm.host.cvar_get(name) : nullptr; }

} // namespace

void vm_settings_refresh() {
    traceback_variable = find_variable("ms_traceback");
    budget_variable = find_variable("ms_script_budget_ms");
    memory_variable = find_variable("ms_script_memory_mb");
    debug_port_variable = find_variable("ms_debug_port");
    debug_token_variable = find_variable("ms_debug_token");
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

size_t vm_memory_budget_bytes() {
    float mb = memory_variable ? memory_variable->value : static_cast<float>(vm_default_memory_mb);
    if (!(mb >= 0.0f)) // negative or NaN
        mb = static_cast<float>(vm_default_memory_mb);
    if (mb >= max_memory_mb)
        return SIZE_MAX;
    return static_cast<size_t>(mb) << bytes_per_mb_shift;
}

uint16_t vm_debug_port() {
    if (!debug_port_variable)
        return 0;
    float value = debug_port_variable->value;
    if (!(value >= 1.0f && value <= max_port) || value != static_cast<float>(static_cast<int>(value)))
        return 0;
    return static_cast<uint16_t>(value);
}

const char *vm_debug_token() {
    if (!debug_token_variable || !debug_token_variable->string)
        return "";
    return debug_token_variable->string;
}
