// vm_periodic_save.h - the periodic timer (SetTimer) carried through a saved
// game as timer elements.
//
// The save protocol knows three kinds of element; the periodic timer is none
// of them, so without this a countdown started by SetTimer is lost on save.
// Hosts store elements without reading them and hand back what they stored,
// so the setting travels as extra elements of the timer kind, numbered after
// every pending timer (whose numbering stays the list's). Such an element's
// name begins with an escape character and a marker, no function name a
// script defines with `function`; its due time is the largest finite float
// (hosts may check that saved times are finite), so a plug-in that does not
// know it keeps it as a timer that never comes due (and saves it again), and
// a level load drops it as any timer. The function name (up to
// 255 characters) spreads over up to three elements; each carries the
// interval, the last fire time and the name's length, and its piece of the
// name at a fixed place, so the host may restore them in any order.
//
// Only a set periodic function is saved: a save taken without one has no
// such element, as before, and restoring it leaves the periodic timer as the
// loaded script set it.
#pragma once

#include "mapscript.h"

#include <cstdint>

// How many timer elements the periodic timer takes now (0 when none is set).
int32_t periodic_save_pieces();

// Writes piece `piece` (0 or more, below periodic_save_pieces()) into the
// element: the whole name field and the due time.
void save_periodic_piece(int32_t piece, vm_timer_element &element);

// True when the element is a piece of a saved periodic timer; its part of
// the setting is then restored. False (nothing changed) for any other
// element, which is then an ordinary timer.
bool restore_periodic_piece(const vm_timer_element &element);
