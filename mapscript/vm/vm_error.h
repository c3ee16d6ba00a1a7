// vm_error.h - the one error path of the scripting VM.
//
// Every failure the VM reports goes through vm_error: printed on the host
// console as "*** VM ERROR: <message>\n"; a fatal one also queues
// "disconnect\n", which ends the running game. Nothing is unwound: the caller
// carries on with its own clean-up.
#pragma once

#include <cstdint>

enum class vm_severity { nonfatal, fatal };

void vm_error(vm_severity severity, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// Turns the status of a Lua load or call into a VM error, taking the error
// value from the top of the Lua stack (and popping it). Returns the status.
int32_t report_status(int32_t status, vm_severity severity);
