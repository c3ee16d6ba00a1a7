// world_trace.h - geometry questions about the dev host's world: line and hull
// traces, what is at a point, standing on the floor, and angle vectors.
//
// The world is a solid ground plane at height 0 plus the boxes of linked
// entities whose solid is 2 or more (1 is a trigger, which traces pass).
// Trace modes: 1 ignores monsters (classname "monster_..."), 256 ignores
// glass (entities drawn with a render mode). Hulls: 0 point, 1 standing
// player (32x32x72), 2 large (64 cube), 3 crouching player (32x32x36).
#pragma once

#include "mapscript.h"
#include "server/vec3.h"
#include "server/world.h"

namespace devhost {

// Contents codes of point_contents.
enum class Contents : int32_t { empty = -1, solid = -2, water = -3 };

constexpr int32_t trace_ignore_monsters = 1;
constexpr int32_t trace_ignore_glass = 256;

struct TraceRequest {
    Vec3 start;
    Vec3 end;
    Box hull;               // the moving box; all zero for a line
    int32_t mode = 0;
    const ms_entity *skip = nullptr;
};

// The hull box of a hull number; the point for unknown numbers.
Box hull_box(int32_t hull);

// Fills a whole trace result: solid flags, fraction, end position, the plane
// hit (distance and normal) and the entity hit (the world for the ground).
ms_trace_result trace(const World &world, const TraceRequest &request);

Contents point_contents(const World &world, Vec3 point);

// On the ground or on a solid box, within a small distance below its box.
bool on_floor(const World &world, int32_t index);

// Moves the entity straight down onto what is below it, at most 256 units;
// false (and no move) when it starts inside something or finds nothing.
bool drop_to_floor(World &world, int32_t index);

// The texture of the entity's face that the line hits (the ground's for the
// world), or null when the line misses it.
const char *trace_texture(const World &world, int32_t index, Vec3 start, Vec3 end);

// Forward, right and up of pitch, yaw and roll in degrees.
void angle_vectors(Vec3 angles, Vec3 &forward, Vec3 &right, Vec3 &up);

} // namespace devhost
