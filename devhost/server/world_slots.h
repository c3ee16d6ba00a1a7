// world_slots.h - the host table slots that the dev host's world serves:
// entity lookups and searches, traces, target firing, floors, origins,
// attachments, client speed, world membership and messages.
//
// The slots are plain C functions; they serve the world given to the last
// install_world_slots call. Every handle a plug-in passes is checked against
// the world's records: a null or foreign handle is treated as no entity (a
// search starts at the beginning, a question answers 0, a change is ignored).
// Vectors arrive as the address of three floats; a null address makes the
// slot do nothing (a search finds nothing, a point is in the open).
#pragma once

#include "console.h"
#include "mapscript.h"
#include "server/target_firing.h"
#include "server/world.h"

namespace devhost {

// Fills the world's slots of the table (leaves the others alone).
void install_world_slots(ms_host_table &table, World &world, TargetFiring &firing, Console &console);

} // namespace devhost
