// vm_vector.h - the script class `vector`: three floats with arithmetic, the
// type of every position, direction, angle and colour scripts handle.
//
// Arithmetic is done in double precision from the float components and
// stored back as floats. The vector is always the left operand; the right
// operand of * and / is always a number. Division by 0 is not caught: the
// components become infinite or NaN as float arithmetic gives them.
#pragma once

#include <cstddef>
#include <type_traits>

struct lua_State;

struct vm_vector_struct {
    float x;
    float y;
    float z;
};

// The host reads a vector through the address of its three floats.
static_assert(std::is_standard_layout_v<vm_vector_struct> && sizeof(vm_vector_struct) == 3 * sizeof(float) &&
                  offsetof(vm_vector_struct, y) == sizeof(float) && offsetof(vm_vector_struct, z) == 2 * sizeof(float),
              "a vector is three consecutive floats");

// What a host slot that takes a vector is given: the address of x, y, z.
inline const float *host_vector(const vm_vector_struct &v) { return &v.x; }

vm_vector_struct vector_add(const vm_vector_struct &a, const vm_vector_struct &b);
vm_vector_struct vector_add_number(const vm_vector_struct &a, float n);
vm_vector_struct vector_sub(const vm_vector_struct &a, const vm_vector_struct &b);
vm_vector_struct vector_sub_number(const vm_vector_struct &a, float n);
vm_vector_struct vector_mul(const vm_vector_struct &a, float n);
vm_vector_struct vector_div(const vm_vector_struct &a, float n);
bool vector_equal(const vm_vector_struct &a, const vm_vector_struct &b); // exact, no tolerance
float vector_length(const vm_vector_struct &v);
float vector_length2d(const vm_vector_struct &v);
float vector_dot(const vm_vector_struct &a, const vm_vector_struct &b);
vm_vector_struct vector_cross(const vm_vector_struct &a, const vm_vector_struct &b);
vm_vector_struct vector_normalize(const vm_vector_struct &v); // (0, 0, 1) for length 0

// "(x,y,z)", each float as a text stream writes it by default ("%g").
const char *vector_text(const vm_vector_struct &v);

// Registers the class `vector`; false when registration failed.
bool vector_api_register(lua_State *L);
