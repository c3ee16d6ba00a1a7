// vm_timers.h - one-shot timers and delayed target firings, as VM_Think and
// the reset before loading see them.
#pragma once

// VM_Think steps 1 and 2: fire the delayed firings that are due, then run the
// one-shot timers that are due.
void delayed_fire_run_due();
void timers_run_due();

// Drop every pending record without running it.
void delayed_fire_drop_all();
void timers_drop_all();
