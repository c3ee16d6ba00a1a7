// vm_settings.cpp - the host console variables read by the VM.
//
// Every entry into script code asks for the budgets, so a use must be cheap:
// each setting keeps its value converted and the bits of the variable's
// value it was converted from, and converts again only when those bits
// differ. A variable the host does not have reads as a record of the VM's
// own holding the default, so a use never asks whether there is a record.
#include "vm/vm_settings.h"

#include "vm/vm_state.h"

#include <bit>
#include <cstdint>

namespace {

// The longest budget that means anything: a level stuck for a day is stuck.
constexpr float max_budget_ms = 24.0f * 60 * 60 * 1000;

constexpr float max_port = 65535.0f;

constexpr int bytes_per_mb_shift = 20;
// The most megabytes a size_t can count in bytes.
constexpr float max_memory_mb = static_cast<float>(SIZE_MAX >> bytes_per_mb_shift);

constexpr float default_budget_value = static_cast<float>(vm_default_budget_ms);
constexpr float default_memory_value = static_cast<float>(vm_default_memory_mb);

// Stand-ins for variables the host does not have; never handed to the host.
ms_cvar no_traceback{"ms_traceback", nullptr, 0, 0.0f, nullptr};
ms_cvar no_budget{"ms_script_budget_ms", nullptr, 0, default_budget_value, nullptr};
ms_cvar no_memory{"ms_script_memory_mb", nullptr, 0, default_memory_value, nullptr};

// A setting of type T read from `variable`, with the value converted from
// the value whose bits are `seen`. Bits rather than floats are compared: a
// NaN never equals itself.
template <typename T> struct converted_setting {
    const ms_cvar *variable;
    uint32_t seen;
    T value;
};

uint32_t value_bits(const ms_cvar *variable) { return std::bit_cast<uint32_t>(variable->value); }

const ms_cvar *traceback_variable = &no_traceback;
// The debugger's variables: read only when the VM polls for a client.
const ms_cvar *debug_port_variable = nullptr;
const ms_cvar *debug_token_variable = nullptr;
// The profiler's: read only when the VM polls, and when a profile stops.
const ms_cvar *profile_variable = nullptr;
const ms_cvar *profile_file_variable = nullptr;
converted_setting<uint32_t> budget{&no_budget, std::bit_cast<uint32_t>(default_budget_value), vm_default_budget_ms};
converted_setting<size_t> memory{&no_memory, std::bit_cast<uint32_t>(default_memory_value),
                                 size_t{vm_default_memory_mb} << bytes_per_mb_shift};

uint32_t budget_from(float value) {
    if (!(value >= 0.0f)) // negative or NaN
        return vm_default_budget_ms;
    if (value > max_budget_ms)
        value = max_budget_ms;
    return static_cast<uint32_t>(value);
}

size_t memory_from(float mb) {
    if (!(mb >= 0.0f)) // negative or NaN
        mb = default_memory_value;
    if (mb >= max_memory_mb)
        return SIZE_MAX;
    return static_cast<size_t>(mb) << bytes_per_mb_shift;
}

// Out of line: taken only when the host changed the variable.
[[gnu::noinline]] void convert_budget() {
    budget.seen = value_bits(budget.variable);
    budget.value = budget_from(budget.variable->value);
}

[[gnu::noinline]] void convert_memory() {
    memory.seen = value_bits(memory.variable);
    memory.value = memory_from(memory.variable->value);
}

const ms_cvar *find_variable(const char *name, const ms_cvar *missing) {
    const ms_cvar *found = vm.host.cvar_get ? vm.host.cvar_get(name) : nullptr;
    return found ? found : missing;
}

} // namespace

void vm_settings_refresh() {
    traceback_variable = find_variable("ms_traceback", &no_traceback);
    budget.variable = find_variable("ms_script_budget_ms", &no_budget);
    memory.variable = find_variable("ms_script_memory_mb", &no_memory);
    debug_port_variable = find_variable("ms_debug_port", nullptr);
    debug_token_variable = find_variable("ms_debug_token", nullptr);
    profile_variable = find_variable("ms_profile", nullptr);
    profile_file_variable = find_variable("ms_profile_file", nullptr);
    convert_budget();
    convert_memory();
}

bool vm_traceback_wanted() { return traceback_variable->value > 0.0f; }

uint32_t vm_budget_ms() {
    if (value_bits(budget.variable) != budget.seen)
        convert_budget();
    return budget.value;
}

size_t vm_memory_budget_bytes() {
    if (value_bits(memory.variable) != memory.seen)
        convert_memory();
    return memory.value;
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

bool vm_profile_wanted() { return profile_variable && profile_variable->value > 0.0f; }

const char *vm_profile_file() {
    if (!profile_file_variable || !profile_file_variable->string)
        return "";
    return profile_file_variable->string;
}
