// vm_timers.cpp - the one-shot timer list, the delayed-fire list, the
// periodic timer setting and the reset of all three before a load.
#include "vm/vm_timers.h"

#include "vm/host_slot.h"
#include "vm/name_field.h"
#include "vm/pending_list.h"
#include "vm/vm_call.h"
#include "vm/vm_error.h"
#include "vm/vm_memory.h"
#include "vm/vm_profiler.h"
#include "vm/vm_state.h"

#include <cstring>

extern "C" {
#include <lua.h>
}

namespace {

// Below this delay a timer is pointless: the call is made at once, with a
// hint to the script's author. The float nearest to 1e-4, as scripts expect.
constexpr float min_timer_delay = 0.0001f;

// The periodic function's fallback name, for nil and undefined names.
const char *const fallback_periodic_name = "Timer";

pending_list<vm_timer> timers;
pending_list<vm_delayed_fire> delayed;

float due_after(float delay) { return delay + vm_time(); }

} // namespace

// ---- one-shot timers ----------------------------------------------------

void add_timer(const char *name, float delay) {
    vm_timer record{};
    copy_name(record.name, name);
    record.due = due_after(delay);
    timers.push_front(record);
}

void call_function_after(const char *name, float delay) {
    if (delay < min_timer_delay) {
        if (vm.host.con_printf)
            vm.host.con_printf("pf_CallFunction: got a delay too low (%f), isn't it better to perform a direct call?\n",
                               static_cast<double>(delay));
        call_script_function(name);
        return;
    }
    add_timer(name, delay);
}

void run_due_timers() {
    timers.run_due(vm_time, [](const vm_timer &record) {
        vm_profile_entry entry(vm_entry_kind::timer, record.name);
        call_script_function(record.name);
    });
}

void drop_timers() { timers.drop(); }

int32_t count_timers() { return timers.count(); }

const vm_timer *timer_at(int32_t number) { return timers.at(number); }

void restore_timer(const vm_timer &record) { timers.push_front(record); }

// ---- delayed target firings ---------------------------------------------

void add_delayed_fire(const char *target, ms_entity *activator, int32_t code, float value, float delay) {
    if (!activator)
        return;
    vm_delayed_fire record{};
    copy_name(record.target, target);
    record.activator = activator;
    record.code = code;
    record.value = value;
    record.due = due_after(delay);
    delayed.push_front(record);
}

void fire_due_delayed() {
    delayed.run_due(vm_time, [](const vm_delayed_fire &record) {
        if (!host_has(vm.host.fire_targets, "fire_targets"))
            return;
        // A restored firing whose activator vanished fires as the world's:
        // the host's fire_targets expects an entity, never null.
        ms_entity *activator = record.activator;
        if (!activator && host_has(vm.host.entity_by_number, "entity_by_number"))
            activator = vm.host.entity_by_number(0);
        if (activator) {
            vm_profile_entry entry(vm_entry_kind::delayed, record.target);
            vm.host.fire_targets(record.target, activator, record.code, record.value);
        }
    });
}

void drop_delayed() { delayed.drop(); }

int32_t count_delayed() { return delayed.count(); }

const vm_delayed_fire *delayed_at(int32_t number) { return delayed.at(number); }

void restore_delayed(const vm_delayed_fire &record) { delayed.push_front(record); }

// ---- periodic timer -------------------------------------------------------

void set_periodic_timer(const char *name, float interval) {
    vm.periodic_interval = interval;
    if (!name) {
        copy_name(vm.periodic_name, fallback_periodic_name);
        return;
    }
    copy_name(vm.periodic_name, name);
    lua_State *L = vm.L;
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    bool undefined = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!undefined)
        return;
    vm_error(vm_severity::nonfatal, "attempt to set undefined function as timer (%s)\n", name);
    copy_name(vm.periodic_name, fallback_periodic_name);
}

void vm_reset_for_load() {
    std::memset(vm.periodic_name, 0, sizeof vm.periodic_name);
    vm.periodic_last = 0.0f;
    vm.periodic_interval = 1.0f;
    drop_delayed();
    drop_timers();
    vm_memory_new_level();
}
