// world_snapshot.cpp - saving and restoring the dev host's world.
#include "server/world_snapshot.h"

#include "server/byte_reader.h"
#include "server/byte_writer.h"
#include "server/entity_fields.h"

#include <set>

namespace devhost {

namespace {

// Smallest saved entity: index, record, the text lengths, the state's fixed
// fields and its two text lengths and attachment count. Bounds a damaged
// entity count before anything is allocated.
constexpr size_t min_entity_bytes = sizeof(int32_t) + sizeof(ms_entity) + saved_text_fields.size() * 4 + 1 + 24 + 4 +
                                    4 + 4 + 1 + 1 + 4;

// One byte per flag in the file.
uint8_t byte_of(bool b) { return b ? 1 : 0; }

// Three floats in the order get_vec3 reads them; a box is two of these, the 24 in
// min_entity_bytes.
void put_vec3(ByteWriter &out, Vec3 v) {
    out.put(v.x);
    out.put(v.y);
    out.put(v.z);
}

bool get_vec3(ByteReader &in, Vec3 &v) { return in.get(v.x) && in.get(v.y) && in.get(v.z); }

bool get_flag(ByteReader &in, bool &flag) {
    uint8_t b = 0;
    // A byte other than 0 or 1 counts as damage, and the flag then keeps its old value.
    if (!in.get(b) || b > 1)
        return false;
    flag = b == 1;
    return true;
}

// What the host keeps beside the record, field by field.
void put_state(ByteWriter &out, const EntityState &s) {
    // This order is the file format, and get_state reads it back in the same order. A new field
    // has to go into both functions and into min_entity_bytes, where the fixed part is now 1 + 24
    // + 4 + 4 + 4 + 1 + 1 + 4 = 43 bytes.
    out.put(byte_of(s.in_world));
    put_vec3(out, s.box.mins);
    put_vec3(out, s.box.maxs);
    out.put(s.max_speed);
    out.put_blob(s.use_function);
    out.put_blob(s.texture);
    out.put(byte_of(s.water));
    out.put(byte_of(s.open));
    out.put(static_cast<uint32_t>(s.attachments.size()));
    for (Vec3 a : s.attachments)
        put_vec3(out, a);
}

bool get_state(ByteReader &in, EntityState &s) {
    uint32_t attachments = 0;
    // This flag is not in the file: encode_world writes only entities in use, so a saved one is in
    // use by definition.
    s.in_use = true;
    if (!(get_flag(in, s.in_world) && get_vec3(in, s.box.mins) && get_vec3(in, s.box.maxs) && in.get(s.max_speed) &&
          in.get_blob(s.use_function) && in.get_blob(s.texture) && get_flag(in, s.water) && get_flag(in, s.open) &&
          in.get_count(attachments, sizeof(Vec3))))
        return false;
    // The count has passed get_count, which was given the size of one attachment, before it
    // decides how much to allocate.
    s.attachments.resize(attachments);
    for (Vec3 &a : s.attachments)
        get_vec3(in, a);
    return true;
}

bool get_entity(ByteReader &in, SavedEntity &entity) {
    // The record is read as raw bytes, so its string handles are still those of the saving process
    // until apply_world replaces them.
    if (!in.get(entity.index) || !in.get(entity.record))
        return false;
    for (std::string &text : entity.texts)
        if (!in.get_blob(text))
            return false;
    return get_state(in, entity.state);
}

bool fail(std::string &why, std::string reason) {
    // Returning false lets a caller set the reason and leave in one statement.
    why = std::move(reason);
    return false;
}

} // namespace

std::string encode_world(const World &world) {
    ByteWriter out;
    out.put(world.capacity());
    // The count stands before the records, so it must equal the number of slots the loop finds in
    // use. Otherwise decode_world runs out of bytes or has some left over.
    out.put(static_cast<uint32_t>(world.count()));
    for (int32_t index = 0; index < world.capacity(); ++index) {
        const ms_entity *record = world.entity(index);
        if (!record)
            continue;
        // Free slots are skipped, so the position in the file does not tell the slot and the index
        // has to be saved.
        out.put(index);
        // The whole struct is copied as it lies in memory, so a change to the layout of ms_entity
        // changes the file format.
        out.put(*record);
        for (const char *field : saved_text_fields)
            out.put_blob(world.text(record->vars.*text_field(field)));
        put_state(out, world.state(index));
    }
    return out.bytes();
}

bool decode_world(std::string_view bytes, int32_t capacity, WorldSnapshot &snapshot, std::string &why) {
    ByteReader in(bytes);
    uint32_t count = 0;
    if (!in.get(snapshot.capacity) || !in.get_count(count, min_entity_bytes))
        return fail(why, "damaged world");
    if (snapshot.capacity != capacity)
        return fail(why, "the saved world has another number of entity slots");
    snapshot.entities.resize(count);
    std::set<int32_t> seen;
    for (SavedEntity &entity : snapshot.entities) {
        if (!get_entity(in, entity))
            return fail(why, "damaged world");
        // Indexes 3, 7, 3 fail at the third entity, because insert reports that 3 is already in
        // the set. A duplicate would otherwise overwrite the first entity in apply_world.
        if (entity.index < 0 || entity.index >= capacity || !seen.insert(entity.index).second)
            return fail(why, "damaged world: bad entity index");
        if (std::string problem = entity_problem(entity.record, entity.state); !problem.empty())
            return fail(why, "entity " + std::to_string(entity.index) + ": " + problem);
    }
    // Bytes left over count as damage too. After a failure the snapshot may be partly filled, so
    // it is to be used only when this returns true.
    return in.at_end() || fail(why, "damaged world");
}

void apply_world(World &world, const WorldSnapshot &snapshot) {
    world.clear();
    for (const SavedEntity &saved : snapshot.entities) {
        // The state goes in first because it carries in_use, and entity() answers null for a slot
        // that is not in use.
        world.state(saved.index) = saved.state;
        ms_entity *record = world.entity(saved.index);
        *record = saved.record;
        // The copied record still holds the old handles, so each text field is overwritten with a
        // newly allocated one. Where alloc gives no value the handle becomes 0.
        for (size_t i = 0; i < saved_text_fields.size(); ++i)
            record->vars.*text_field(saved_text_fields[i]) = world.alloc(saved.texts[i]).value_or(0);
    }
}

std::string world_problem(const World &world) {
    for (int32_t index = 0; index < world.capacity(); ++index) {
        const ms_entity *record = world.entity(index);
        if (!record)
            continue;
        // Stops at the first entity with a problem, in index order.
        if (std::string problem = entity_problem(*record, world.state(index)); !problem.empty())
            return "entity " + std::to_string(index) + ": " + problem;
    }
    return {};
}

size_t text_bytes(const WorldSnapshot &snapshot) {
    size_t bytes = 0;
    for (const SavedEntity &entity : snapshot.entities)
        for (const std::string &text : entity.texts)
            bytes += text.size() + 1;
    return bytes;
}

} // namespace devhost
