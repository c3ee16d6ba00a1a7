// entity_fields.cpp - entity variables by name and the checks on entities
// read from files.
#include "server/entity_fields.h"

#include <cctype>
#include <cmath>

namespace devhost {

namespace {

using vars = ms_entity_vars;

// Each row pairs a key's spelling with a pointer to member, so one loop can reach the field in any
// record as record.vars.*field. A new row is picked up by text_fields() and text_field() without
// further code.
constexpr TextField text_table[] = {
    {"classname", &vars::classname}, {"globalname", &vars::globalname}, {"model", &vars::model},
    {"target", &vars::target},       {"targetname", &vars::targetname}, {"netname", &vars::netname},
    {"message", &vars::message},
};

// entity_problem walks this table too, so a row added here also gets the finite check.
constexpr NumberField number_table[] = {
    {"health", &vars::health}, {"max_health", &vars::max_health}, {"armorvalue", &vars::armorvalue},
    {"speed", &vars::speed},   {"scale", &vars::scale},           {"renderamt", &vars::renderamt},
    {"takedamage", &vars::takedamage},
};

// Integers have no NaN or infinity, so entity_problem does not go through this table.
constexpr IntegerField integer_table[] = {
    {"solid", &vars::solid},       {"movetype", &vars::movetype}, {"flags", &vars::flags},
    {"flags2", &vars::flags2},     {"effects", &vars::effects},   {"skin", &vars::skin},
    {"body", &vars::body},         {"team", &vars::team},         {"rendermode", &vars::rendermode},
    {"renderfx", &vars::renderfx}, {"deadflag", &vars::deadflag}, {"impulse", &vars::impulse},
};

constexpr VectorField vector_table[] = {
    {"origin", &vars::origin},       {"angles", &vars::angles},   {"velocity", &vars::velocity},
    {"avelocity", &vars::avelocity}, {"movedir", &vars::movedir}, {"rendercolor", &vars::rendercolor},
    {"view_ofs", &vars::view_ofs},   {"v_angle", &vars::v_angle},
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string not_finite(const char *what) { return std::string("its ") + what + " is not a finite number"; }

} // namespace

// The spans view constexpr tables that last as long as the program, so callers may keep them.
std::span<const TextField> text_fields() { return text_table; }
std::span<const NumberField> number_fields() { return number_table; }
std::span<const IntegerField> integer_fields() { return integer_table; }
std::span<const VectorField> vector_fields() { return vector_table; }

// The match is exact and case-sensitive: "Target" finds nothing. Test the result against null
// before applying it to a record.
ms_string_handle ms_entity_vars::*text_field(std::string_view name) {
    for (const TextField &f : text_table)
        if (name == f.name)
            return f.field;
    return nullptr;
}

bool is_function_name(std::string_view name) {
    // The empty test comes first because name[0] is read last. A name of 128 characters passes,
    // one of 129 does not. The casts matter: isdigit and isalnum are undefined for the negative
    // values a plain char may hold.
    if (name.empty() || name.size() > max_use_function_name || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
            return false;
    return true;
}

// Returns at the first problem found, so the text names one even when the entity has several.
std::string entity_problem(const ms_entity &record, const EntityState &state) {
    for (const NumberField &f : number_table)
        if (!std::isfinite(record.vars.*f.field))
            return not_finite(f.name);
    for (const VectorField &f : vector_table)
        if (!finite(from_floats(record.vars.*f.field)))
            return not_finite(f.name);
    // Must come before the order test below: a comparison with NaN is false, so a NaN corner would
    // pass it.
    if (!finite(state.box.mins) || !finite(state.box.maxs))
        return not_finite("box");
    // Equal mins and maxs pass, so a flat box is allowed.
    for (int axis = 0; axis < 3; ++axis)
        if (state.box.mins[axis] > state.box.maxs[axis])
            return "its box's mins lie above its maxs";
    for (Vec3 a : state.attachments)
        if (!finite(a))
            return not_finite("attachment");
    if (!std::isfinite(state.max_speed))
        return not_finite("max speed");
    // An empty name means no use function and is accepted here, though is_function_name refuses
    // it.
    if (!state.use_function.empty() && !is_function_name(state.use_function))
        return "its use function is not a script function name";
    return {};
}

} // namespace devhost
