// world.h - the dev host's simulated world: a fixed table of entity records in
// the layout the scripting plug-in reads, and what the host keeps beside each
// (its box, whether it is linked into the world, its trigger function...).
//
// Records never move: an entity handle is the address of its record, and
// scripts may hold handles of entities that were removed since. Index 0 is
// the world entity ("worldspawn"), which is always in use.
//
// Call order: clear() (or a fresh World) per level, create() entities, then
// the searches and changes below from the host table's slots.
#pragma once

#include "mapscript.h"
#include "server/string_pool.h"
#include "server/vec3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

// What the host keeps for one entity besides its record.
struct EntityState {
    bool in_use = false;
    bool in_world = false;   // linked: traces and searches see it
    Box box;                 // relative to the origin
    float max_speed = 0.0f;  // set for clients by scripts
    std::string use_function; // script function run when the entity is fired
    std::string console_command; // console line queued when the entity is fired
    std::string texture;     // what TraceTexture reports on its faces
    bool water = false;      // a water volume: PointContents inside is water
    bool open = false;       // doors: moved up by their height
    std::vector<Vec3> attachments; // offsets from the origin
};

class World {
public:
    static constexpr int32_t default_capacity = 1024;

    World(StringPool &strings, int32_t capacity = default_capacity);
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    // Removes every entity but the world.
    void clear();

    // The next free record, zeroed, in use and linked; null when full.
    ms_entity *create(std::string_view classname);
    void remove(ms_entity *entity);

    ms_entity *world_entity() const { return records_.get(); }
    // The entity of an index, or null when the index is out of range or free.
    ms_entity *entity(int32_t index) const;
    // The index of a record of this world, or -1 for any other address.
    int32_t index_of(const ms_entity *entity) const;
    int32_t count() const; // entities in use, the world included
    int32_t capacity() const { return capacity_; }
    EntityState &state(int32_t index) { return states_[static_cast<size_t>(index)]; }
    const EntityState &state(int32_t index) const { return states_[static_cast<size_t>(index)]; }

    const char *text(ms_string_handle handle) const { return strings_.text(handle); }
    // Nothing when the pool is full (the pool reports it).
    std::optional<ms_string_handle> alloc(std::string_view text) { return strings_.alloc(text); }
    // A name the pool cannot take leaves the old one.
    void set_targetname(ms_entity *entity, std::string_view name);

    // The entity's box at its origin.
    Box absolute_box(int32_t index) const;
    void set_origin(ms_entity *entity, Vec3 origin);

    // The next entity after `start` (null: from the first one after the world)
    // whose text field matches, or within `radius` of the centre (nearest
    // point of its box); null when there is none.
    ms_entity *find_by_string(const ms_entity *start, std::string_view field, std::string_view value) const;
    ms_entity *find_in_sphere(const ms_entity *start, Vec3 centre, float radius) const;

private:
    int32_t first_after(const ms_entity *start) const;

    StringPool &strings_;
    int32_t capacity_;
    std::unique_ptr<ms_entity[]> records_;
    std::vector<EntityState> states_;
};

} // namespace devhost
