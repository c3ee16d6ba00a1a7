// vm_timers.cpp - placeholder until the timer lists land: nothing pending.
#include "vm/vm_timers.h"

void delayed_fire_run_due() {}
void timers_run_due() {}
void delayed_fire_drop_all() {}
void timers_drop_all() {}
