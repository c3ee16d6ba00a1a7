// vm_vector.cpp - vector arithmetic and the script class `vector`.
#include "api/vm_vector.h"

#include "binder/binder.h"

#include <cmath>
#include <cstdio>

namespace {

// Room for "(x,y,z)" with three "%g" floats (at most 13 characters each).
constexpr int vector_text_size = 64;

// Results are narrowed to float once, here, after the whole double expression has been worked out.
vm_vector_struct from_doubles(double x, double y, double z) {
    return vm_vector_struct{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

vm_vector_struct make_zero() { return vm_vector_struct{0.0f, 0.0f, 0.0f}; }
vm_vector_struct make_same(float n) { return vm_vector_struct{n, n, n}; }
vm_vector_struct make_xyz(float x, float y, float z) { return vm_vector_struct{x, y, z}; }
// Gives a script an independent vector; plain assignment in Lua would only share the same object.
vm_vector_struct make_copy(const vm_vector_struct &v) { return v; }

float get_x(const vm_vector_struct &v) { return v.x; }
float get_y(const vm_vector_struct &v) { return v.y; }
float get_z(const vm_vector_struct &v) { return v.z; }
// The setters take a non-const reference, for which the binder passes the script's own object.
// With a const reference it would pass a copy and the write would be lost.
void set_x(vm_vector_struct &v, float n) { v.x = n; }
void set_y(vm_vector_struct &v, float n) { v.y = n; }
void set_z(vm_vector_struct &v, float n) { v.z = n; }

} // namespace

// Widening the first operand is enough, as the other one is then promoted to double too.
vm_vector_struct vector_add(const vm_vector_struct &a, const vm_vector_struct &b) {
    return from_doubles(double{a.x} + b.x, double{a.y} + b.y, double{a.z} + b.z);
}

vm_vector_struct vector_add_number(const vm_vector_struct &a, float n) {
    return from_doubles(double{a.x} + n, double{a.y} + n, double{a.z} + n);
}

vm_vector_struct vector_sub(const vm_vector_struct &a, const vm_vector_struct &b) {
    return from_doubles(double{a.x} - b.x, double{a.y} - b.y, double{a.z} - b.z);
}

vm_vector_struct vector_sub_number(const vm_vector_struct &a, float n) {
    return from_doubles(double{a.x} - n, double{a.y} - n, double{a.z} - n);
}

vm_vector_struct vector_mul(const vm_vector_struct &a, float n) {
    return from_doubles(double{a.x} * n, double{a.y} * n, double{a.z} * n);
}

vm_vector_struct vector_div(const vm_vector_struct &a, float n) {
    // One division serves all three components: (2, 4, 6) by 4 uses 0.25 and gives (0.5, 1, 1.5).
    // With n 0 the inverse is infinite, so (1, 0, 0) becomes (infinity, NaN, NaN).
    double inverse = 1.0 / n;
    return from_doubles(a.x * inverse, a.y * inverse, a.z * inverse);
}

bool vector_equal(const vm_vector_struct &a, const vm_vector_struct &b) {
    // A vector with a NaN component is unequal even to itself, while 0 and -0 compare equal.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

float vector_length(const vm_vector_struct &v) {
    // Squaring in double keeps large components from overflowing: 1e30 squared is beyond float but
    // not beyond double. (3, 4, 12) gives 13.
    return static_cast<float>(std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z));
}

// Leaves z out, so (3, 4, 12) gives 5.
float vector_length2d(const vm_vector_struct &v) {
    return static_cast<float>(std::sqrt(double{v.x} * v.x + double{v.y} * v.y));
}

float vector_dot(const vm_vector_struct &a, const vm_vector_struct &b) {
    return static_cast<float>(double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z);
}

vm_vector_struct vector_cross(const vm_vector_struct &a, const vm_vector_struct &b) {
    // The order of operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped
    // it gives (0, 0, -1).
    return from_doubles(double{a.y} * b.z - double{a.z} * b.y, double{a.z} * b.x - double{a.x} * b.z,
                        double{a.x} * b.y - double{a.y} * b.x);
}

vm_vector_struct vector_normalize(const vm_vector_struct &v) {
    double length = std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
    // Squares of even the smallest floats stay above 0 in double, so only three zero components
    // get here. Otherwise (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
    if (length == 0.0)
        return vm_vector_struct{0.0f, 0.0f, 1.0f};
    double inverse = 1.0 / length;
    return from_doubles(v.x * inverse, v.y * inverse, v.z * inverse);
}

const char *vector_text(const vm_vector_struct &v) {
    // One call at a time on the server thread; the binder copies the text
    // into Lua before the next call can overwrite it.
    static char text[vector_text_size];
    // Six significant digits are kept, so 1234567 is written as 1.23457e+06 and the text may not
    // give back the exact float. Three numbers of 13 characters, four signs and the terminator
    // need 44 of the 64 bytes.
    std::snprintf(text, sizeof text, "(%g,%g,%g)", double{v.x}, double{v.y}, double{v.z});
    return text;
}

bool vector_api_register(lua_State *L) {
    using binder::meta;
    // Addition and subtraction have two forms each, chosen by whether the right operand is a
    // number or a vector. Multiplication has only the number form, so multiplying two vectors
    // matches no form and raises a Lua error; scripts use dot or cross.
    return binder::class_def<vm_vector_struct>(L, "vector")
        .constructor(make_zero)
        .constructor(make_same)
        .constructor(make_xyz)
        .constructor(make_copy)
        .read_write("x", get_x, set_x)
        .read_write("y", get_y, set_y)
        .read_write("z", get_z, set_z)
        .method("length", vector_length)
        .method("normalize", vector_normalize)
        .method("length2d", vector_length2d)
        .method("dot", vector_dot)
        .method("cross", vector_cross)
        .metamethod(meta::add, vector_add_number)
        .metamethod(meta::add, vector_add)
        .metamethod(meta::sub, vector_sub_number)
        .metamethod(meta::sub, vector_sub)
        .metamethod(meta::mul, vector_mul)
        .metamethod(meta::div, vector_div)
        .metamethod(meta::eq, vector_equal)
        .metamethod(meta::tostring, vector_text)
        .ok();
}
