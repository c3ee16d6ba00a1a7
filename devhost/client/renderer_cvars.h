// renderer_cvars.h - the engine renderer's console variables that the UI's
// renderer options menu reads and sets, with the engine's start values.
#pragma once

#include "console.h"

namespace devhost {

// Registers the fifteen variables; one that already exists keeps its value.
void register_renderer_cvars(Console &console);

} // namespace devhost
