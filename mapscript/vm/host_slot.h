// host_slot.h - the check before every call through the host's table.
//
// The host may leave slots of its table empty (only the size word is
// checked when the table is given). Every call site checks its slot first: an
// empty slot gives the non-fatal VM error "host function <name> is missing"
// and the site's fallback (nothing done, a null or zero result), never a call
// through a null pointer. The console slot is the one exception: with
// con_printf empty nothing can be printed, so its sites just print nothing.
#pragma once

// True when the slot is filled; otherwise reports it and gives false.
bool host_slot_present(bool filled, const char *name);

template <class F> bool host_has(F *slot, const char *name) { return host_slot_present(slot != nullptr, name); }
