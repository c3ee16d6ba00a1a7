// vm_timers.h - one-shot timers, delayed target firings and the periodic
// timer: the work scripts schedule against the host's game clock.
//
// Two module-wide lists, each running from the newest record to the oldest
// (new records go to the head). VM_Think fires the due delayed firings first,
// then runs the due timers; records created while a list is walked (by the
// script, or by the host re-entering the VM from fire_targets) wait for the
// next think even when already due. A record runs exactly once and is removed
// whatever its run did.
//
// Names are cut to fit their fields: 127 characters for a timer's function,
// 63 for a delayed firing's target. A null name is taken as "" (it then names
// no function and no target); it is never dereferenced.
//
// Everything here runs on the host's server thread, inside an export.
#pragma once

#include "mapscript.h"

#include <cstdint>

// Field sizes the saved elements depend on (name plus terminator).
constexpr int vm_timer_name_size = 128;
constexpr int vm_target_name_size = 64;

// One pending one-shot call.
struct vm_timer {
    char name[vm_timer_name_size];
    float due; // host time, seconds
};

// One pending target firing. The activator is never null when a script
// creates the record; a restored one may be (its entity is gone).
struct vm_delayed_fire {
    char target[vm_target_name_size];
    ms_entity *activator;
    int32_t code;
    float value;
    float due; // host time, seconds
};

// ---- one-shot timers ----------------------------------------------------

// Schedules a call of the global function `name` at host time + delay.
void add_timer(const char *name, float delay);

// CallFunction(name, delay) as scripts see it: below the smallest delay worth
// a timer it prints "pf_CallFunction: got a delay too low (%f), ..." and calls
// the function at once; otherwise it adds a timer.
void call_function_after(const char *name, float delay);

// VM_Think step 2.
void run_due_timers();

// Frees every pending timer without running it.
void drop_timers();

int32_t count_timers();

// ---- delayed target firings ---------------------------------------------

// Schedules fire_targets(target, activator, code, value) at host time + delay.
// A null activator schedules nothing: scripts pass a null entity's firing
// here as a no-op (FireTargetsDelayed ignores null activators).
void add_delayed_fire(const char *target, ms_entity *activator, int32_t code, float value, float delay);

// VM_Think step 1.
void fire_due_delayed();

// Frees every pending firing without firing it.
void drop_delayed();

int32_t count_delayed();

// ---- save and restore ------------------------------------------------------

// The record `number` places after the head (element 0 is the newest), or
// null past the end.
const vm_timer *timer_at(int32_t number);
const vm_delayed_fire *delayed_at(int32_t number);

// Insert a restored record at the head, as it was saved (due time unchanged).
void restore_timer(const vm_timer &record);
void restore_delayed(const vm_delayed_fire &record);

// ---- periodic timer -------------------------------------------------------

// SetTimer(name, interval). A null name (nil from a script) sets the function
// "Timer" without a lookup; a name with no global behind it reports a
// non-fatal VM error and also falls back to "Timer". The last fire time is
// left alone.
void set_periodic_timer(const char *name, float interval);

// Reset before a script is loaded: no periodic function, interval 1 s,
// every pending delayed firing and timer dropped unrun, and the charges for
// texts the host kept for the old level given back (vm_memory.h). Flags stay.
void vm_reset_for_load();
