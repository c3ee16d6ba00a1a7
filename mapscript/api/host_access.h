// host_access.h - small guards around the host table and records that every
// script API function uses.
//
// The host may leave slots of its table empty; a script calling into one gets
// a non-fatal VM error ("host function <name> is missing") and the function's
// fallback result, never a call through a null pointer (vm/host_slot.h).
#pragma once

#include "mapscript.h"
#include "vm/host_slot.h"

// The text a string handle names, "" when the host gave no globals record or
// no string base.
const char *host_text(ms_string_handle handle);

// A script text as the host gets it: nil (a null pointer) becomes "".
inline const char *text_or_empty(const char *text) { return text ? text : ""; }
