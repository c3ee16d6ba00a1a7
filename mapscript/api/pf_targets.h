// pf_targets.h - firing targets and scheduling script work: FireTargets,
// FireTargetsDelayed, CallFunction and SetTimer. The timing itself lives in
// vm/vm_timers.h.
//
// A null activator fires nothing (FireTargets gives 0 without asking the
// host). Nil target and function names are taken as "".
#pragma once

#include "api/vm_entity.h"

#include <cstdint>

int32_t pf_fire_targets(const char *target, const vm_entity_struct *activator, int32_t code, float value);
int32_t pf_fire_targets_plain(const char *target, const vm_entity_struct *activator, int32_t code);
void pf_fire_targets_delayed(const char *target, const vm_entity_struct *activator, int32_t code, float value,
                             float delay);
void pf_fire_targets_delayed_plain(const char *target, const vm_entity_struct *activator, int32_t code, float delay);
void pf_call_function(const char *name, float delay);
void pf_set_timer(const char *name, float interval); // nil name: the function "Timer"
