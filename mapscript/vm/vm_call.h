// vm_call.h - calling script functions and the periodic timer.
#pragma once

// Calls the global script function `name` without arguments. An undefined
// name is a non-fatal error; an error raised by the function, or by the
// lookup of its name (a globals __index that raises), is fatal. Nothing is
// raised outside a protected call.
void call_script_function(const char *name);

// The periodic timer's step of VM_Think.
void vm_run_periodic();
