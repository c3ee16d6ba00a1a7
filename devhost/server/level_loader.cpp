// level_loader.cpp - spawning entities from a level description.
#include "server/level_loader.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace devhost {

namespace {

using vars = ms_entity_vars;

// Reads exactly `count` numbers separated by blanks.
bool read_numbers(const std::string &text, float *out, int count) {
    const char *p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char *end = nullptr;
        out[i] = std::strtof(p, &end);
        if (end == p)
            return false;
        p = end;
    }
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return *p == '\0';
}

// Reads one whole number in the 32-bit range.
bool read_integer(const std::string &text, int32_t &out) {
    const char *p = text.c_str();
    char *end = nullptr;
    long long n = std::strtoll(p, &end, 10);
    if (end == p || n < INT32_MIN || n > INT32_MAX)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return false;
    out = static_cast<int32_t>(n);
    return true;
}

bool read_vector(const std::string &text, Vec3 &out) {
    float v[3];
    if (!read_numbers(text, v, 3))
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Longest use function name; the call composed from it must fit its buffer.
constexpr size_t max_function_name = 128;

// A script function name: letters, digits, '_' and '.', not starting with a
// digit. The name is pasted into script code, so nothing else may pass.
bool is_function_name(const std::string &name) {
    if (name.empty() || name.size() > max_function_name || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
            return false;
    return true;
}

struct NumberKey {
    const char *key;
    float vars::*field;
};
constexpr NumberKey number_keys[] = {
    {"health", &vars::health}, {"max_health", &vars::max_health}, {"armorvalue", &vars::armorvalue},
    {"speed", &vars::speed},   {"scale", &vars::scale},           {"renderamt", &vars::renderamt},
    {"takedamage", &vars::takedamage},
};

struct IntegerKey {
    const char *key;
    int32_t vars::*field;
};
constexpr IntegerKey integer_keys[] = {
    {"solid", &vars::solid},       {"movetype", &vars::movetype},     {"flags", &vars::flags},
    {"flags2", &vars::flags2},     {"effects", &vars::effects},       {"skin", &vars::skin},
    {"body", &vars::body},         {"team", &vars::team},             {"rendermode", &vars::rendermode},
    {"renderfx", &vars::renderfx}, {"deadflag", &vars::deadflag},     {"impulse", &vars::impulse},
};

struct VectorKey {
    const char *key;
    float (vars::*field)[3];
};
constexpr VectorKey vector_keys[] = {
    {"origin", &vars::origin},       {"angles", &vars::angles},           {"velocity", &vars::velocity},
    {"avelocity", &vars::avelocity}, {"movedir", &vars::movedir},         {"rendercolor", &vars::rendercolor},
    {"view_ofs", &vars::view_ofs},
};

// Applies one key; false when the value is bad or the key unknown (the
// caller words the message).
class KeyApplier {
public:
    KeyApplier(World &world, int32_t index) : world_(world), index_(index), record_(*world.entity(index)) {}

    enum class outcome { applied, bad_value, unknown_key };

    outcome apply(const LevelKey &k) {
        if (k.key == "classname")
            return outcome::applied; // given to create()
        if (auto field = text_field(k.key)) {
            record_.vars.*field = world_.alloc(k.value);
            return outcome::applied;
        }
        for (const NumberKey &n : number_keys)
            if (k.key == n.key)
                return number(k.value, record_.vars.*n.field);
        for (const IntegerKey &n : integer_keys)
            if (k.key == n.key)
                return integer(k.value, record_.vars.*n.field);
        for (const VectorKey &n : vector_keys)
            if (k.key == n.key)
                return vector(k.value, record_.vars.*n.field);
        return host_key(k);
    }

private:
    outcome number(const std::string &value, float &out) {
        return read_numbers(value, &out, 1) ? outcome::applied : outcome::bad_value;
    }

    outcome integer(const std::string &value, int32_t &out) {
        return read_integer(value, out) ? outcome::applied : outcome::bad_value;
    }

    outcome vector(const std::string &value, float (&out)[3]) {
        Vec3 v;
        if (!read_vector(value, v))
            return outcome::bad_value;
        to_floats(v, out);
        return outcome::applied;
    }

    outcome host_key(const LevelKey &k) {
        EntityState &s = world_.state(index_);
        Vec3 v;
        if (k.key == "mins" || k.key == "maxs") {
            if (!read_vector(k.value, v))
                return outcome::bad_value;
            (k.key == "mins" ? s.box.mins : s.box.maxs) = v;
        } else if (k.key == "attachment") {
            if (!read_vector(k.value, v))
                return outcome::bad_value;
            s.attachments.push_back(v);
        } else if (k.key == "use") {
            if (!is_function_name(k.value))
                return outcome::bad_value;
            s.use_function = k.value;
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
};

const std::string *classname_of(const LevelEntity &entity) {
    for (const LevelKey &k : entity.keys)
        if (k.key == "classname")
            return &k.value;
    return nullptr;
}

} // namespace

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
        else if (result == KeyApplier::outcome::unknown_key)
            errors.push_back(where(k.line) + "unknown key " + k.key + "; ignored");
    }
    return record;
}

bool load_level(World &world, const GameFolder &game, const std::string &map, Console &console) {
    world.clear();
    std::string file = "maps/" + map + ".ent";
    int32_t length = 0;
    auto *text = static_cast<char *>(game.load_file(file, &length));
    if (!text) {
        console.printf("devhost: no level file %s; the world is empty\n", file.c_str());
        return false;
    }
    LevelParse parsed = parse_level(std::string_view(text, static_cast<size_t>(length)), file);
    GameFolder::free_file(text);
    int spawned = 0;
    for (const LevelEntity &entity : parsed.entities)
        spawned += spawn_entity(world, entity, file, parsed.errors) ? 1 : 0;
    for (const std::string &error : parsed.errors)
        console.printf("devhost: %s\n", error.c_str());
    console.printf("devhost: %s: %d entities\n", file.c_str(), spawned);
    return true;
}

} // namespace devhost
