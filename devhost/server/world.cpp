// world.cpp - entity records, their host state and the searches over them.
#include "server/world.h"

#include "server/entity_fields.h"

#include <algorithm>
#include <cstring>

namespace devhost {

namespace {

// Distance from a point to the nearest point of a box (0 inside).
float distance_to_box(Vec3 p, const Box &box) {
    Vec3 nearest;
    // Clamping each axis gives the nearest point: for x 5 and a box from -2 to 2 it is x 2, so 3
    // away if the other axes lie inside.
    for (int axis = 0; axis < 3; ++axis)
        nearest[axis] = std::clamp(p[axis], box.mins[axis], box.maxs[axis]);
    return length(p - nearest);
}

} // namespace

// At least one record is made, since the world entity needs index 0. The capacity member is
// declared before both arrays, so it is set by the time they are sized from it.
World::World(StringPool &strings, int32_t capacity)
    : strings_(strings), capacity_(std::max(capacity, 1)), records_(new ms_entity[static_cast<size_t>(capacity_)]()),
      states_(static_cast<size_t>(capacity_)) {
    clear();
}

// Records are zeroed in place, so their addresses stay valid across levels. Index 0 is then set up
// again, because the rest of the class relies on the world being in use.
void World::clear() {
    std::memset(static_cast<void *>(records_.get()), 0, sizeof(ms_entity) * static_cast<size_t>(capacity_));
    std::fill(states_.begin(), states_.end(), EntityState{});
    states_[0].in_use = true;
    states_[0].in_world = true;
    states_[0].texture = "ground";
    records_[0].vars.classname = strings_.alloc("worldspawn").value_or(0);
}

ms_entity *World::create(std::string_view classname) {
    // The lowest free index is taken, so a record freed by remove() is soon used again and an old
    // handle to it then means the new entity.
    for (int32_t i = 1; i < capacity_; ++i) {
        if (states_[static_cast<size_t>(i)].in_use)
            continue;
        std::memset(static_cast<void *>(&records_[i]), 0, sizeof(ms_entity));
        states_[static_cast<size_t>(i)] = EntityState{};
        states_[static_cast<size_t>(i)].in_use = true;
        states_[static_cast<size_t>(i)].in_world = true;
        records_[i].vars.classname = strings_.alloc(classname).value_or(0);
        return &records_[i];
    }
    return nullptr;
}

void World::remove(ms_entity *entity) {
    int32_t index = index_of(entity);
    // This leaves out both -1 for a foreign address and 0 for the world. Only the host state is
    // reset; the record keeps its old fields until create() zeroes it.
    if (index > 0)
        states_[static_cast<size_t>(index)] = EntityState{};
}

ms_entity *World::entity(int32_t index) const {
    if (index < 0 || index >= capacity_ || !states_[static_cast<size_t>(index)].in_use)
        return nullptr;
    return &records_[index];
}

int32_t World::index_of(const ms_entity *entity) const {
    // Compared as numbers: the address may belong to anything at all.
    auto address = reinterpret_cast<uintptr_t>(entity);
    auto first = reinterpret_cast<uintptr_t>(records_.get());
    // An address below the table wraps to a huge offset, which the first test below rejects, null
    // included. The remainder test rejects addresses inside a record.
    uintptr_t offset = address - first;
    if (address < first || offset >= sizeof(ms_entity) * static_cast<size_t>(capacity_) ||
        offset % sizeof(ms_entity) != 0)
        return -1;
    return static_cast<int32_t>(offset / sizeof(ms_entity));
}

int32_t World::count() const {
    return static_cast<int32_t>(std::count_if(states_.begin(), states_.end(), [](const EntityState &s) { return s.in_use; }));
}

void World::set_targetname(ms_entity *entity, std::string_view name) {
    if (index_of(entity) < 0)
        return;
    // An empty name gets handle 0 and so clears the target name.
    if (auto handle = strings_.alloc(name))
        entity->vars.targetname = *handle;
}

Box World::absolute_box(int32_t index) const {
    Vec3 origin = from_floats(records_[index].vars.origin);
    const Box &box = states_[static_cast<size_t>(index)].box;
    return {origin + box.mins, origin + box.maxs};
}

void World::set_origin(ms_entity *entity, Vec3 origin) {
    if (index_of(entity) >= 0)
        to_floats(origin, entity->vars.origin);
}

int32_t World::first_after(const ms_entity *start) const {
    // Null counts as index 0, so searches begin at 1 and skip the world. A foreign start yields
    // the capacity, which ends the caller's loop at once.
    int32_t index = start ? index_of(start) : 0;
    return index < 0 ? capacity_ : index + 1;
}

ms_entity *World::find_by_string(const ms_entity *start, std::string_view field, std::string_view value) const {
    ms_string_handle ms_entity_vars::*member = text_field(field);
    if (!member)
        return nullptr;
    // Texts are compared by content, not by handle. An empty value matches entities whose field
    // was never set, since handle 0 reads as the empty text.
    for (int32_t i = first_after(start); i < capacity_; ++i)
        if (states_[static_cast<size_t>(i)].in_use && value == text(records_[i].vars.*member))
            return &records_[i];
    return nullptr;
}

ms_entity *World::find_in_sphere(const ms_entity *start, Vec3 centre, float radius) const {
    for (int32_t i = first_after(start); i < capacity_; ++i) {
        const EntityState &s = states_[static_cast<size_t>(i)];
        // Unlinked entities are passed over here, though find_by_string still finds them. The
        // radius is inclusive, so radius 0 finds boxes that hold or touch the centre.
        if (s.in_use && s.in_world && distance_to_box(centre, absolute_box(i)) <= radius)
            return &records_[i];
    }
    return nullptr;
}

} // namespace devhost
