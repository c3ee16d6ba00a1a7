// world_trace.cpp - traces against the ground plane and entity boxes.
#include "server/world_trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace devhost {

namespace {

// Height of the ground plane; everything below it is solid.
constexpr float ground_height = 0.0f;
// How far below its box an entity may look for a floor and still stand on it.
constexpr float floor_probe = 1.0f;
// How far drop_to_floor looks down.
constexpr float drop_distance = 256.0f;
// Entities with a solid value below this are not hit by traces (0 none,
// 1 trigger).
constexpr int32_t first_blocking_solid = 2;

// Where a segment meets one solid, as fractions of the way.
struct Crossing {
    bool hit = false;        // the segment enters the solid
    bool start_inside = false;
    bool end_inside = false;
    float fraction = 1.0f;   // where it enters
    Vec3 normal;             // of the face it enters through
};

// Cuts the segment with the box one axis at a time. The segment is inside between the latest entry
// and the earliest exit over the three axes.
Crossing cross_box(Vec3 s, Vec3 e, const Box &box) {
    // Both start values lie outside 0 to 1, so a segment of no length inside the box keeps them
    // and is reported as inside at start and end.
    float enter = -1.0f, leave = 2.0f;
    Vec3 normal;
    for (int axis = 0; axis < 3; ++axis) {
        float d = e[axis] - s[axis];
        // No movement on this axis, so dividing by d must be avoided. The axis then decides
        // nothing unless the start is outside or exactly on a face, which is a miss.
        if (d == 0.0f) {
            if (s[axis] <= box.mins[axis] || s[axis] >= box.maxs[axis])
                return {};
            continue;
        }
        float to_min = (box.mins[axis] - s[axis]) / d;
        float to_max = (box.maxs[axis] - s[axis]) / d;
        // From 0 to 10 a box from 4 to 6 gives near 0.4 and far 0.6. From 10 to 0 the quotients
        // swap, and choosing by the sign of d gives 0.4 and 0.6 again.
        float near = d > 0 ? to_min : to_max;
        float far = d > 0 ? to_max : to_min;
        // The axis entered last gives the face, and its normal points against the movement. On a
        // tie the earlier axis keeps the normal.
        if (near > enter) {
            enter = near;
            normal = Vec3{};
            normal[axis] = d > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, far);
    }
    // The three misses: no stretch common to all axes, a box that lies behind the start, and a box
    // beyond the end.
    if (enter >= leave || leave <= 0.0f || enter > 1.0f)
        return {};
    // A negative entry means the start is already inside, which is not a hit. Starting exactly on
    // a face gives 0 and is a hit.
    if (enter < 0.0f)
        return Crossing{false, true, leave >= 1.0f, 0.0f, {}};
    return Crossing{true, false, false, enter, normal};
}

Crossing cross_ground(Vec3 s, Vec3 e, float plane) {
    bool start_below = s.z < plane, end_below = e.z < plane;
    // A start exactly on the plane counts as above it, so a box resting on the ground is not
    // inside it.
    if (start_below)
        return Crossing{false, true, end_below, 0.0f, {}};
    if (!end_below)
        return {};
    // The divisor is above zero because s.z is at least the plane and e.z is below it. From height
    // 100 to -100 with the plane at 36 the fraction is 64 / 200 = 0.32.
    return Crossing{true, false, false, (s.z - plane) / (s.z - e.z), Vec3{0.0f, 0.0f, 1.0f}};
}

bool starts_with(const char *text, const char *prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool blocks(const World &world, int32_t index, const TraceRequest &request) {
    const ms_entity *e = world.entity(index);
    const EntityState &s = world.state(index);
    if (!e || !s.in_world || e == request.skip || e->vars.solid < first_blocking_solid)
        return false;
    if ((request.mode & trace_ignore_monsters) && starts_with(world.text(e->vars.classname), "monster_"))
        return false;
    if ((request.mode & trace_ignore_glass) && e->vars.rendermode != 0)
        return false;
    return true;
}

// Collects the crossings of one trace into its result.
class TraceBuilder {
public:
    // Only a reference is kept, so the request must live as long as the builder.
    explicit TraceBuilder(const TraceRequest &request) : request_(request) {}

    void add(const Crossing &c, ms_entity *entity) {
        if (c.start_inside) {
            result_.start_solid = 1;
            // The first solid that holds the whole segment stays the entity hit. trace adds the
            // ground first, so the world wins over boxes.
            if (c.end_inside && !result_.all_solid) {
                result_.all_solid = 1;
                result_.hit = entity;
            }
        }
        // At equal fractions the solid added first is kept. A touch exactly at the end, fraction
        // 1, does not count as a hit.
        if (c.hit && c.fraction < nearest_) {
            nearest_ = c.fraction;
            normal_ = c.normal;
            hit_ = entity;
        }
    }

    ms_trace_result finish(Contents start_contents) {
        result_.in_water = start_contents == Contents::water ? 1 : 0;
        // The contents are those of the start point alone, while start_solid takes the hull into
        // account, so both must agree before the start counts as open.
        result_.in_open = !result_.start_solid && start_contents == Contents::empty ? 1 : 0;
        if (result_.all_solid) {
            result_.fraction = 0.0f;
            to_floats(request_.start, result_.end_pos);
            return result_;
        }
        // A trace that starts inside a solid but leaves it also comes here and can still hit
        // another one. With no hit it ends at the full distance with a zero normal and a null
        // entity.
        Vec3 end = request_.start + (request_.end - request_.start) * nearest_;
        result_.fraction = nearest_;
        to_floats(end, result_.end_pos);
        to_floats(normal_, result_.plane_normal);
        // The plane is the one the hull's origin stops at: a standing player on the ground gives
        // 36, not 0.
        result_.plane_dist = dot(normal_, end);
        result_.hit = hit_;
        return result_;
    }

private:
    const TraceRequest &request_;
    ms_trace_result result_{};
    float nearest_ = 1.0f;
    Vec3 normal_;
    ms_entity *hit_ = nullptr;
};

float radians(float degrees) { return degrees * (std::numbers::pi_v<float> / 180.0f); }

} // namespace

Box hull_box(int32_t hull) {
    // The boxes are centred on the origin, so a standing player's origin rests 36 above the floor
    // and a crouching one's 18.
    switch (hull) {
    case 1:
        return {{-16, -16, -36}, {16, 16, 36}};
    case 2:
        return {{-32, -32, -32}, {32, 32, 32}};
    case 3:
        return {{-16, -16, -18}, {16, 16, 18}};
    default:
        return {};
    }
}

ms_trace_result trace(const World &world, const TraceRequest &request) {
    TraceBuilder builder(request);
    // The hull is not moved as a box. The obstacles are enlarged by it instead, and a single point
    // is traced: mins.z of -36 lifts the ground plane to 36.
    builder.add(cross_ground(request.start, request.end, ground_height - request.hull.mins.z), world.world_entity());
    // Index 0 is the world, which the ground plane already stands for.
    for (int32_t i = 1; i < world.capacity(); ++i)
        if (blocks(world, i, request))
            builder.add(cross_box(request.start, request.end, grown(world.absolute_box(i), request.hull)),
                        world.entity(i));
    return builder.finish(point_contents(world, request.start));
}

Contents point_contents(const World &world, Vec3 point) {
    // Tested before the entities, so a water box reaching below the ground is still solid there.
    // Height 0 itself is not solid.
    if (point.z < ground_height)
        return Contents::solid;
    for (int32_t i = 1; i < world.capacity(); ++i) {
        const ms_entity *e = world.entity(i);
        const EntityState &s = world.state(i);
        if (!e || !s.in_world || !world.absolute_box(i).contains(point))
            continue;
        // Water is asked first, so a water entity answers water whatever its solid value. Among
        // overlapping boxes the lowest index that is water or blocking decides.
        if (s.water)
            return Contents::water;
        if (e->vars.solid >= first_blocking_solid)
            return Contents::solid;
    }
    return Contents::empty;
}

bool on_floor(const World &world, int32_t index) {
    const ms_entity *e = world.entity(index);
    if (!e || index == 0)
        return false;
    Vec3 origin = from_floats(e->vars.origin);
    // The entity is passed as the one to skip, since its own box would otherwise enclose the
    // start.
    ms_trace_result r = trace(world, {origin, origin - Vec3{0, 0, floor_probe}, world.state(index).box, 0, e});
    // An entity sunk into something counts as standing. A gap of 0.5 above the ground gives
    // fraction 0.5 and is a floor; a gap of exactly 1 gives 1 and is not.
    return r.start_solid || r.fraction < 1.0f;
}

bool drop_to_floor(World &world, int32_t index) {
    ms_entity *e = world.entity(index);
    if (!e || index == 0)
        return false;
    Vec3 origin = from_floats(e->vars.origin);
    ms_trace_result r = trace(world, {origin, origin - Vec3{0, 0, drop_distance}, world.state(index).box, 0, e});
    // Unlike on_floor, a start inside something is refused. With the origin at 100 and a box
    // bottom of -36 the fraction is 64 / 256 = 0.25 and the entity lands at 36; one already
    // resting succeeds without changing height.
    if (r.start_solid || r.fraction >= 1.0f)
        return false;
    world.set_origin(e, from_floats(r.end_pos));
    return true;
}

const char *trace_texture(const World &world, int32_t index, Vec3 start, Vec3 end) {
    if (!world.entity(index) || world.state(index).texture.empty())
        return nullptr;
    const EntityState &s = world.state(index);
    // Only this entity is looked at: whether it is linked or blocks traces does not matter. A line
    // that starts inside its box has no entry face and gives null.
    Crossing c = index == 0 ? cross_ground(start, end, ground_height) : cross_box(start, end, world.absolute_box(index));
    return c.hit ? s.texture.c_str() : nullptr;
}

void angle_vectors(Vec3 angles, Vec3 &forward, Vec3 &right, Vec3 &up) {
    float sp = std::sin(radians(angles.x)), cp = std::cos(radians(angles.x));
    float sy = std::sin(radians(angles.y)), cy = std::cos(radians(angles.y));
    float sr = std::sin(radians(angles.z)), cr = std::cos(radians(angles.z));
    // A positive pitch looks down, hence the minus on sp. Yaw 90 with no pitch or roll gives about
    // (0, 1, 0) forward, (1, 0, 0) right and (0, 0, 1) up.
    forward = {cp * cy, cp * sy, -sp};
    right = {-sr * sp * cy + cr * sy, -sr * sp * sy - cr * cy, -sr * cp};
    up = {cr * sp * cy + sr * sy, cr * sp * sy - sr * cy, cr * cp};
}

} // namespace devhost
