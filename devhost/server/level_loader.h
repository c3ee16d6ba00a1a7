// level_loader.h - filling the world from a level description file
// (level_file.h): <game>/maps/<map>.ent.
//
// Keys scripts see as entity variables: the text fields (classname,
// targetname, target, netname, message, model, globalname), the numbers
// (health, max_health, armorvalue, speed, scale, renderamt, takedamage), the
// integers (solid, movetype, flags, flags2, effects, skin, body, team,
// rendermode, renderfx, deadflag, impulse) and the vectors (origin, angles,
// velocity, avelocity, movedir, rendercolor, view_ofs, v_angle). Keys the
// host keeps: mins and maxs (the box), use (a script function run when the
// entity is fired: use(this, activator, code, value)), command (a console
// line queued when the entity is fired: how a level opens a menu), texture, contents
// (water), attachment (an offset; repeatable) and linked (0: spawned out of
// the world). Numbers must be finite (no nan, inf or 1e400) and a box's mins
// may not lie above its maxs; a refused value is reported and ignored.
#pragma once

#include "console.h"
#include "game_folder.h"
#include "server/level_file.h"
#include "server/world.h"

#include <string>

namespace devhost {

// Empties the world and spawns the level's entities; every problem is printed
// on the console with the file name and line. False when the file is missing
// (the world then holds only the world entity).
bool load_level(World &world, const GameFolder &game, const std::string &map, Console &console);

// Spawns one parsed entity; problems are appended to `errors`. Null when the
// entity has no classname or the world is full.
ms_entity *spawn_entity(World &world, const LevelEntity &entity, const std::string &file,
                        std::vector<std::string> &errors);

} // namespace devhost
