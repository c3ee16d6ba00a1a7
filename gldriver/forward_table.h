// forward_table.h - the system entry table: one slot for each forwarded or
// overridden name, in the order of forwarded_names (ascending byte order).
//
// LoadSystemDriver is its only writer, during process attach; every export
// reads it without a lock afterwards. The generated jump stubs address the
// table by its symbol name, hence the C linkage.
#pragma once

#include "forward_slots.h"

#include <cstddef>

extern "C" {
extern void *nightdrv_system_entries[nightdrv::forwarded_count];
}

namespace nightdrv {

// The names looked up in the system library, slot by slot (generated).
extern const char *const forwarded_names[forwarded_count];

// The system entry in `slot`, as the function type its name has.
template <class Function>
Function system_entry(std::size_t slot) {
    return reinterpret_cast<Function>(nightdrv_system_entries[slot]);
}

} // namespace nightdrv
