// vec3.h - the three-float vector the dev host's world computes with.
#pragma once

#include <cmath>

namespace devhost {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float &operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float n) { return {a.x * n, a.y * n, a.z * n}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }

inline Vec3 from_floats(const float (&v)[3]) { return {v[0], v[1], v[2]}; }

inline void to_floats(Vec3 a, float *out) {
    out[0] = a.x;
    out[1] = a.y;
    out[2] = a.z;
}

// An axis-aligned box.
struct Box {
    Vec3 mins;
    Vec3 maxs;

    bool contains(Vec3 p) const {
        return p.x > mins.x && p.x < maxs.x && p.y > mins.y && p.y < maxs.y && p.z > mins.z && p.z < maxs.z;
    }
};

// The box grown by another box's extents (a moving box against this one is
// a point against the grown box).
inline Box grown(const Box &box, const Box &by) { return {box.mins - by.maxs, box.maxs - by.mins}; }

} // namespace devhost
