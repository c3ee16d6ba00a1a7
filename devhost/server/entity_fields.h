// entity_fields.h - the script-visible variables of an entity record by
// name, and the checks an entity read from a file (a level file or a saved
// game) must pass before the world takes it.
#pragma once

#include "mapscript.h"
#include "server/world.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace devhost {

template <typename Field>
struct NamedField {
    const char *name;
    Field ms_entity_vars::*field;
};

using TextField = NamedField<ms_string_handle>;
using NumberField = NamedField<float>;
using IntegerField = NamedField<int32_t>;
using VectorField = NamedField<float[3]>;

std::span<const TextField> text_fields();
std::span<const NumberField> number_fields();
std::span<const IntegerField> integer_fields();
std::span<const VectorField> vector_fields();

// The string-handle field of a text field name ("classname", "targetname",
// ...), or null for a name that is no text field.
ms_string_handle ms_entity_vars::*text_field(std::string_view name);

// Longest use function name; the call composed from it must fit its buffer.
constexpr size_t max_use_function_name = 128;

// A script function name: letters, digits, '_' and '.', not starting with a
// digit. Use functions are pasted into script code, so nothing else may pass.
bool is_function_name(std::string_view name);

// What is wrong with an entity that came from a file: a number that is not
// finite, a box whose mins lie above its maxs, a use function that is no
// function name. Empty when nothing is.
std::string entity_problem(const ms_entity &record, const EntityState &state);

} // namespace devhost
