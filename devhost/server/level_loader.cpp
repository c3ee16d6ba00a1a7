// level_loader.cpp - spawning entities from a level description.
#include "server/level_loader.h"

#include "numbers.h"
#include "server/entity_fields.h"

#include <cstdint>

namespace devhost {

namespace {

// Reads a vector key's three numbers.
NumberText read_vector(const std::string &text, Vec3 &out) {
    float v[3];
    NumberText result = parse_floats(text, v, 3);
    // out is written only when all three numbers parse, so callers can return early on failure
    // with their old value intact.
    if (result == NumberText::ok)
        out = {v[0], v[1], v[2]};
    return result;
}

// Applies one key; a value that is refused leaves the entity as it was (the
// caller words the message).
class KeyApplier {
public:
    // The entity must already exist: the record is looked up once here and kept by reference.
    KeyApplier(World &world, int32_t index) : world_(world), index_(index), record_(*world.entity(index)) {}

    enum class outcome { applied, bad_value, not_finite, unknown_key };

    // Tries the text, number, integer and vector tables in turn and leaves other names to
    // host_key. Keys apply in file order, so when a table key is repeated, the last accepted value
    // stays.
    outcome apply(const LevelKey &k) {
        if (k.key == "classname")
            return outcome::applied; // given to create()
        if (auto field = text_field(k.key)) {
            // The record holds only a handle to the text. When alloc gives none, the field becomes
            // 0 and the key still counts as applied.
            record_.vars.*field = world_.alloc(k.value).value_or(0);
            return outcome::applied;
        }
        for (const NumberField &n : number_fields())
            if (k.key == n.name)
                return number(k.value, record_.vars.*n.field);
        // parse_int32 can write straight into the record, since it leaves its output alone on
        // failure.
        for (const IntegerField &n : integer_fields())
            if (k.key == n.name)
                return parse_int32(k.value, record_.vars.*n.field) ? outcome::applied : outcome::bad_value;
        for (const VectorField &n : vector_fields())
            if (k.key == n.name)
                return vector(k.value, record_.vars.*n.field);
        return host_key(k);
    }

    // The line of the box key read last, or 0 when the entity has no box.
    int box_line() const { return box_line_; }

private:
    static outcome outcome_of(NumberText result) {
        return result == NumberText::ok           ? outcome::applied
               : result == NumberText::not_finite ? outcome::not_finite
                                                  : outcome::bad_value;
    }

    outcome number(const std::string &value, float &out) { return outcome_of(parse_floats(value, &out, 1)); }

    // Goes through a Vec3, so the record's array changes only after the whole vector has been
    // accepted.
    outcome vector(const std::string &value, float (&out)[3]) {
        Vec3 v;
        NumberText result = read_vector(value, v);
        if (result == NumberText::ok)
            to_floats(v, out);
        return outcome_of(result);
    }

    // These keys set the host's own EntityState instead of the record's variables.
    outcome host_key(const LevelKey &k) {
        EntityState &s = world_.state(index_);
        Vec3 v;
        if (k.key == "mins" || k.key == "maxs") {
            if (NumberText result = read_vector(k.value, v); result != NumberText::ok)
                return outcome_of(result);
            (k.key == "mins" ? s.box.mins : s.box.maxs) = v;
            // Set only after the vector was accepted, so a refused mins or maxs does not bring on
            // the box check by itself.
            box_line_ = k.line;
        } else if (k.key == "attachment") {
            if (NumberText result = read_vector(k.value, v); result != NumberText::ok)
                return outcome_of(result);
            // Repeated attachment keys add up in file order, where a repeated mins or maxs
            // replaces the earlier one.
            s.attachments.push_back(v);
        } else if (k.key == "use") {
            // Refused here, a bad name never reaches the state, so the entity keeps the use
            // function it had.
            if (!is_function_name(k.value))
                return outcome::bad_value;
            s.use_function = k.value;
        } else if (k.key == "command") {
            s.console_command = k.value;
        } else if (k.key == "texture") {
            s.texture = k.value;
        } else if (k.key == "contents") {
            if (k.value != "water")
                return outcome::bad_value;
            s.water = true;
        } else if (k.key == "linked") {
            if (k.value != "0" && k.value != "1")
                return outcome::bad_value;
            s.in_world = k.value == "1";
        } else {
            return outcome::unknown_key;
        }
        return outcome::applied;
    }

    World &world_;
    int32_t index_;
    ms_entity &record_;
    int box_line_ = 0;
};

// A box turned inside out would put the entity's floor above its top: the
// box is dropped, the entity kept.
void check_box(EntityState &state, const std::string &where, std::vector<std::string> &errors) {
    // With mins 0 0 16 and maxs 32 32 8, axis 2 fails and the whole box returns to its default,
    // not just that axis. The return keeps it to one message per entity.
    for (int axis = 0; axis < 3; ++axis) {
        if (state.box.mins[axis] > state.box.maxs[axis]) {
            errors.push_back(where + "the box's mins lie above its maxs; box ignored");
            state.box = Box{};
            return;
        }
    }
}

// The first classname wins. The pointer leads into the entity's own keys, so it holds only while
// they stay unchanged.
const std::string *classname_of(const LevelEntity &entity) {
    for (const LevelKey &k : entity.keys)
        if (k.key == "classname")
            return &k.value;
    return nullptr;
}

} // namespace

// The class name is found before anything is created, so it may stand anywhere in the block. After
// creation, a refused key costs only that key: its message goes to errors and the entity is still
// returned. Null means that nothing was spawned.
ms_entity *spawn_entity(World &world, const LevelEntity &entity, const std::string &file,
                        std::vector<std::string> &errors) {
    auto where = [&file](int line) { return file + ":" + std::to_string(line) + ": "; };
    const std::string *classname = classname_of(entity);
    if (!classname || classname->empty()) {
        errors.push_back(where(entity.line) + "an entity without a classname is not spawned");
        return nullptr;
    }
    ms_entity *record = world.create(*classname);
    if (!record) {
        errors.push_back(where(entity.line) + "the world is full; the entity is not spawned");
        return nullptr;
    }
    KeyApplier applier(world, world.index_of(record));
    for (const LevelKey &k : entity.keys) {
        auto result = applier.apply(k);
        if (result == KeyApplier::outcome::bad_value)
            errors.push_back(where(k.line) + "bad value \"" + k.value + "\" for " + k.key + "; ignored");
        else if (result == KeyApplier::outcome::not_finite)
            errors.push_back(where(k.line) + k.key + " \"" + k.value + "\" is not a finite number; ignored");
        else if (result == KeyApplier::outcome::unknown_key)
            errors.push_back(where(k.line) + "unknown key " + k.key + "; ignored");
    }
    // Waits until all keys are applied, because mins and maxs may come in either order and the
    // first one alone would be compared with a corner about to be replaced.
    if (applier.box_line() > 0)
        check_box(world.state(world.index_of(record)), where(applier.box_line()), errors);
    return record;
}

bool load_level(World &world, const GameFolder &game, const std::string &map, Console &console) {
    // Cleared before the file is read, so a missing level file leaves an empty world and not the
    // previous level's entities.
    world.clear();
    std::string file = "maps/" + map + ".ent";
    int32_t length = 0;
    auto *text = static_cast<char *>(game.load_file(file, &length));
    if (!text) {
        console.printf("devhost: no level file %s; the world is empty\n", file.c_str());
        return false;
    }
    // The length comes from the loader, not from a search for the zero byte. The parsed keys and
    // values are copies, which is why the block can be freed right after.
    LevelParse parsed = parse_level(std::string_view(text, static_cast<size_t>(length)), file);
    GameFolder::free_file(text);
    int spawned = 0;
    // Spawn problems join the parse errors in one list, so parse problems print first and the line
    // numbers need not rise. The loop runs over the entities, so the growing error list does not
    // disturb it.
    for (const LevelEntity &entity : parsed.entities)
        spawned += spawn_entity(world, entity, file, parsed.errors) ? 1 : 0;
    for (const std::string &error : parsed.errors)
        console.printf("devhost: %s\n", error.c_str());
    console.printf("devhost: %s: %d entities\n", file.c_str(), spawned);
    // True means that the file was read, even when some keys were refused or no entity was
    // spawned.
    return true;
}

} // namespace devhost
