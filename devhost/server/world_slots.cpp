// world_slots.cpp - the host table's world operations over a World.
#include "server/world_slots.h"

#include "server/world_trace.h"

namespace devhost {

namespace {

// What the slots work on. Their C signatures have no parameter for it, so it has to live at file
// scope.
struct SlotContext {
    World *world = nullptr;
    TargetFiring *firing = nullptr;
    Console *console = nullptr;
};

// The pointers are null until install_world_slots runs, and world() dereferences without a check,
// so the install must come before the first slot call.
SlotContext context;

World &world() { return *context.world; }

// The index of a handle of this world, or -1 (null and foreign handles).
int32_t known(const ms_entity *e) { return e ? world().index_of(e) : -1; }

// A handle that names an entity in use, or null.
const ms_entity *in_use(const ms_entity *e) { return known(e) >= 0 && world().entity(known(e)) ? e : nullptr; }

// A vector the plug-in passed as the address of its three floats.
Vec3 vector_at(const float *v) { return Vec3{v[0], v[1], v[2]}; }

ms_entity *find_entity_by_string(ms_entity *start, const char *field, const char *value) {
    if (!field || !value)
        return nullptr;
    // A handle whose entity is no longer in use also becomes null here, so a search continued from
    // it starts over.
    return world().find_by_string(in_use(start), field, value);
}

ms_entity *find_entity_in_sphere(ms_entity *start, const float *centre, float radius) {
    if (!centre)
        return nullptr;
    return world().find_in_sphere(in_use(start), vector_at(centre), radius);
}

// Goes through known, not in_use, so this slot itself does not ask whether the entity is in use.
// Null and foreign handles give -1.
int32_t entity_index(ms_entity *e) { return known(e); }
// Index and number are the same thing in this host: this slot and the next do one and the same
// lookup.
ms_entity *entity_of_index(int32_t index) { return world().entity(index); }
ms_entity *entity_by_number(int32_t number) { return world().entity(number); }

void trace_line(const float *start, const float *end, int32_t mode, ms_entity *skip, ms_trace_result *out) {
    // With a null address the result record stays as the caller left it. The empty Box makes this
    // a line trace.
    if (start && end && out)
        *out = trace(world(), {vector_at(start), vector_at(end), Box{}, mode, in_use(skip)});
}

void trace_hull(const float *start, const float *end, int32_t mode, int32_t hull, ms_entity *skip,
                ms_trace_result *out) {
    // An unknown hull number gets the all-zero box from hull_box, so it traces like trace_line.
    if (start && end && out)
        *out = trace(world(), {vector_at(start), vector_at(end), hull_box(hull), mode, in_use(skip)});
}

void slot_angle_vectors(const float *angles, float *forward, float *right, float *up) {
    if (!angles)
        return;
    // The angles are copied and all three vectors worked out before anything is written, so an
    // output may share its address with the angles. Each output is optional.
    Vec3 f, r, u;
    angle_vectors(vector_at(angles), f, r, u);
    if (forward)
        to_floats(f, forward);
    if (right)
        to_floats(r, right);
    if (up)
        to_floats(u, up);
}

int32_t fire_targets(const char *target, ms_entity *activator, int32_t code, float value) {
    // An activator that is not in use is passed on as null and the target is still fired.
    return context.firing->fire(target, in_use(activator), code, value);
}

// in_use is tested first, so the index given to on_floor belongs to an entity in use. The world
// entity gets 0, since on_floor refuses index 0.
int32_t entity_on_floor(ms_entity *e) { return in_use(e) && on_floor(world(), known(e)) ? 1 : 0; }
int32_t slot_drop_to_floor(ms_entity *e) { return in_use(e) && drop_to_floor(world(), known(e)) ? 1 : 0; }

void set_origin(ms_entity *e, const float *origin) {
    if (in_use(e) && origin)
        world().set_origin(e, vector_at(origin));
}

const char *slot_trace_texture(ms_entity *e, const float *start, const float *end) {
    if (!in_use(e) || !start || !end)
        return nullptr;
    // The returned text is the entity's own texture string in its state, so the pointer holds only
    // until that string is changed or replaced.
    return trace_texture(world(), known(e), vector_at(start), vector_at(end));
}

int32_t slot_point_contents(const float *point) {
    if (!point)
        return static_cast<int32_t>(Contents::empty);
    return static_cast<int32_t>(point_contents(world(), vector_at(point)));
}

// Attachment n sits at its offset from the origin; a number the entity has no
// attachment for gives the origin. Both give the entity's angles.
void get_attachment(ms_entity *e, int32_t number, float *origin, float *angles) {
    // Both outputs are required here, unlike in slot_angle_vectors: if either is null, neither is
    // written.
    if (!in_use(e) || !origin || !angles)
        return;
    const EntityState &s = world().state(known(e));
    Vec3 at = from_floats(e->vars.origin);
    // With two attachments, numbers 0 and 1 add their offset, while 2 and -1 leave the plain
    // origin. The offset is added as stored, without turning it by the entity's angles.
    if (number >= 0 && static_cast<size_t>(number) < s.attachments.size())
        at = at + s.attachments[static_cast<size_t>(number)];
    to_floats(at, origin);
    to_floats(from_floats(e->vars.angles), angles);
}

void set_client_maxspeed(ms_entity *e, float speed) {
    if (!in_use(e))
        return;
    // The speed is kept in the state, not in the record, so it reaches a saved game through
    // put_state.
    world().state(known(e)).max_speed = speed;
    context.console->printf("devhost: #%d max speed %g\n", known(e), static_cast<double>(speed));
}

int32_t entity_count() { return world().count(); }

void set_targetname(ms_entity *e, const char *name) {
    if (in_use(e))
        world().set_targetname(e, name ? name : "");
}

// Being in use and being in the world are separate: an entity can exist while unlinked, and traces
// then pass through it.
int32_t entity_in_world(ms_entity *e) { return in_use(e) && world().state(known(e)).in_world ? 1 : 0; }

void set_in_world(ms_entity *e, bool linked) {
    // Index 0 is the world entity, whose membership a plug-in cannot change through these slots.
    if (in_use(e) && known(e) > 0)
        world().state(known(e)).in_world = linked;
}

void entity_enter_world(ms_entity *e) { set_in_world(e, true); }
void entity_leave_world(ms_entity *e) { set_in_world(e, false); }

void show_message(ms_entity *recipient, const char *text) {
    // A null text is replaced before it can reach the %s below.
    const char *shown = text ? text : "";
    if (in_use(recipient))
        context.console->printf("[message to #%d] %s\n", known(recipient), shown);
    else
        context.console->printf("[message] %s\n", shown);
}

} // namespace

void install_world_slots(ms_host_table &table, World &w, TargetFiring &firing, Console &console) {
    // All three pointers are replaced together, so tables filled by an earlier call serve the new
    // world too. The objects are not copied and must outlive the use of the slots.
    context = SlotContext{&w, &firing, &console};
    table.find_entity_by_string = find_entity_by_string;
    table.find_entity_in_sphere = find_entity_in_sphere;
    table.entity_index = entity_index;
    table.entity_of_index = entity_of_index;
    table.entity_by_number = entity_by_number;
    table.trace_line = trace_line;
    table.trace_hull = trace_hull;
    table.angle_vectors = slot_angle_vectors;
    table.fire_targets = fire_targets;
    table.entity_on_floor = entity_on_floor;
    table.drop_to_floor = slot_drop_to_floor;
    table.set_origin = set_origin;
    table.trace_texture = slot_trace_texture;
    table.point_contents = slot_point_contents;
    table.get_attachment = get_attachment;
    table.set_client_maxspeed = set_client_maxspeed;
    table.entity_count = entity_count;
    table.set_targetname = set_targetname;
    table.entity_in_world = entity_in_world;
    table.entity_enter_world = entity_enter_world;
    table.entity_leave_world = entity_leave_world;
    table.show_message = show_message;
}

} // namespace devhost
