// vm_save.h - writing the VM's pending work into saved elements and rebuilding
// it from them (the VM_Save_* and VM_Restore_* exports, declared in
// mapscript.h). Internal helpers only; the exports hold no state between calls
// besides the lists themselves.
#pragma once

#include "mapscript.h"

#include "gameflags/flag_store.h"
#include "vm/vm_timers.h"

// Element writers: the name up to and including its terminator (the rest of
// the field keeps the host's bytes) and the fixed fields.
void save_delayed_fire(const vm_delayed_fire &record, vm_delayed_fire_element &element);
void save_timer(const vm_timer &record, vm_timer_element &element);
void save_flag(const game_flag &flag, vm_flag_element &element);

// Element readers: names cut to their record's field, never read past the
// element's name field.
vm_delayed_fire restored_delayed_fire(const vm_delayed_fire_element &element);
vm_timer restored_timer(const vm_timer_element &element);
game_flag restored_flag(const vm_flag_element &element);
