// vm_save.cpp - the save and restore exports: counts, one element at a time,
// and the drops that start a restore. The periodic timer travels as extra
// timer elements after the pending timers (vm_periodic_save.h).
#include "mapscript.h"

#include "gameflags/flag_store.h"
#include "vm/host_slot.h"
#include "vm/name_field.h"
#include "vm/vm_memory.h"
#include "vm/vm_periodic_save.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <cstring>
#include <new>

namespace {

enum class element_kind : int32_t {
    delayed_fire = VM_ELEMENT_DELAYED_FIRE,
    timer = VM_ELEMENT_TIMER,
    flag = VM_ELEMENT_FLAG,
};

// Copies a name with its terminator and nothing after it.
template <size_t N>
void write_name(char (&field)[N], const char *name) {
    std::memcpy(field, name, strnlen(name, N - 1) + 1);
}

// The world's index: what an activator that no longer exists is saved as,
// instead of handing a null handle to the host's entity_index.
constexpr int32_t world_index = 0;

int32_t activator_index(ms_entity *activator) {
    if (!activator || !host_has(vm.host.entity_index, "entity_index"))
        return world_index;
    return vm.host.entity_index(activator);
}

// ---- element writers: the name up to and including its terminator (the
// rest of the field keeps the host's bytes) and the fixed fields

void save_delayed_fire(const vm_delayed_fire &record, vm_delayed_fire_element &element) {
    write_name(element.target, record.target);
    element.activator = activator_index(record.activator);
    element.code = record.code;
    element.value = record.value;
    element.due = record.due;
}

void save_timer(const vm_timer &record, vm_timer_element &element) {
    write_name(element.name, record.name);
    element.due = record.due;
}

void save_flag(const game_flag &flag, vm_flag_element &element) {
    write_name(element.name, flag.name);
    element.value = flag.value;
    element.expiration = flag.expiration;
}

// ---- element readers: names cut to their record's field, never read past
// the element's name field

vm_delayed_fire restored_delayed_fire(const vm_delayed_fire_element &element) {
    vm_delayed_fire record{};
    copy_name(record.target, element.target, sizeof element.target);
    // Null when no entity has that index any more; firing it then uses the
    // world (vm_timers.cpp).
    record.activator =
        host_has(vm.host.entity_of_index, "entity_of_index") ? vm.host.entity_of_index(element.activator) : nullptr;
    record.code = element.code;
    record.value = element.value;
    record.due = element.due;
    return record;
}

vm_timer restored_timer(const vm_timer_element &element) {
    vm_timer record{};
    copy_name(record.name, element.name, sizeof element.name);
    record.due = element.due;
    return record;
}

game_flag restored_flag(const vm_flag_element &element) {
    game_flag flag{};
    copy_name(flag.name, element.name, sizeof element.name);
    flag.value = element.value;
    flag.expiration = element.expiration;
    return flag;
}

// Timer elements: the pending timers from the head, then the periodic
// timer's pieces (vm_periodic_save.h). False past the end.
bool save_timer_element(int32_t number, vm_timer_element &element) {
    const int32_t wanted = number < 0 ? 0 : number;
    const int32_t records = count_timers();
    if (wanted < records) {
        save_timer(*timer_at(wanted), element);
        return true;
    }
    if (wanted - records >= periodic_save_pieces())
        return false;
    save_periodic_piece(wanted - records, element);
    return true;
}

void restore_timer_element(const vm_timer_element &element) {
    if (!restore_periodic_piece(element))
        restore_timer(restored_timer(element));
}

// Adds one restored record. False when it cannot be allocated: the host
// learns it from the result, and no exception crosses the export.
bool restore_one(element_kind kind, const void *record) {
    try {
        switch (kind) {
        case element_kind::delayed_fire:
            restore_delayed(restored_delayed_fire(*static_cast<const vm_delayed_fire_element *>(record)));
            return true;
        case element_kind::timer:
            restore_timer_element(*static_cast<const vm_timer_element *>(record));
            return true;
        case element_kind::flag:
            flag_restore(restored_flag(*static_cast<const vm_flag_element *>(record)));
            return true;
        }
    } catch (const std::bad_alloc &) {
    }
    return false;
}

} // namespace

extern "C" {

MAPSCRIPT_API int32_t VM_Save_Begin(int32_t *delayed_fires, int32_t *timers, int32_t *flags) {
    if (delayed_fires)
        *delayed_fires = count_delayed();
    if (timers)
        *timers = count_timers() + periodic_save_pieces();
    if (flags)
        *flags = flag_count();
    return 1;
}

MAPSCRIPT_API int32_t VM_Save_Element(int32_t kind, int32_t number, void *record) {
    if (!record)
        return 0;
    switch (static_cast<element_kind>(kind)) {
    case element_kind::delayed_fire: {
        const vm_delayed_fire *found = delayed_at(number);
        if (found)
            save_delayed_fire(*found, *static_cast<vm_delayed_fire_element *>(record));
        return found ? 1 : 0;
    }
    case element_kind::timer:
        return save_timer_element(number, *static_cast<vm_timer_element *>(record)) ? 1 : 0;
    case element_kind::flag: {
        const game_flag *found = flag_at(number);
        if (found)
            save_flag(*found, *static_cast<vm_flag_element *>(record));
        return found ? 1 : 0;
    }
    }
    return 0;
}

MAPSCRIPT_API int32_t VM_Save_End(void) { return 1; }

MAPSCRIPT_API int32_t VM_Restore_Begin(void) {
    drop_delayed();
    drop_timers();
    flag_clear();
    vm_memory_new_level();
    return 1;
}

MAPSCRIPT_API int32_t VM_Restore_Element(int32_t kind, const void *record) {
    if (!record || kind < VM_ELEMENT_DELAYED_FIRE || kind > VM_ELEMENT_FLAG)
        return 0;
    return restore_one(static_cast<element_kind>(kind), record) ? 1 : 0;
}

MAPSCRIPT_API int32_t VM_Restore_End(void) { return 1; }

} // extern "C"
