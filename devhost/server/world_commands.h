// world_commands.h - console commands that act on the server's world:
//
//   fire <target>
//       fires every entity of that target name, with the world as the
//       activator (code 0, value 0), as a menu's answer does.
//   vgui_dashboard_response <puzzle> <code>
//       the dashboard menu's answer (0 solved, 1 short circuit): logged, then
//       the target "dashboard_<puzzle>" is fired with the code, so the level
//       reacts through an entity's use function.
#pragma once

#include "console.h"
#include "server/target_firing.h"
#include "server/world.h"

namespace devhost {

void register_world_commands(Console &console, World &world, TargetFiring &firing);

} // namespace devhost
