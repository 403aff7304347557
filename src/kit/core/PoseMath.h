// Small vector and quaternion maths for posing and skinning (left-handed world, row vectors; the
// quaternion formulas are handedness-free, so MMD's rotations apply as the file stores them).
#pragma once

#include <cmath>

#include "kit.h"

namespace kit::core {

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
inline Vec3 Normalized(Vec3 a) {
    const float length = Length(a);
    return length > 1e-12f ? a * (1.0f / length) : Vec3{};
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

// a * b rotates by b first, then by a.
inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Quat Conjugate(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}
Quat Normalized(Quat q);
Quat AxisAngle(Vec3 unitAxis, float angle);
Vec3 Rotate(Quat q, Vec3 v);
Quat Slerp(Quat a, Quat b, float t);
// The rotation scaled by `ratio` (negative ratios turn the other way).
Quat ScaleRotation(Quat q, float ratio);
// Rotation about x, then y, then z (the kit's order), and back; the angles of EulerXyz are the
// ones EulerXyzToQuat turns into the same rotation.
Quat EulerXyzToQuat(Vec3 radians);
Vec3 QuatToEulerXyz(Quat q);

// Rotation as the 3x3 block of a row-vector matrix (v' = v * m).
void QuatToRows(Quat q, float rows[3][3]);

// The object-to-world matrix of a model: scale, rotation about x then y then z, translation.
Matrix WorldMatrix(Vec3 position, Vec3 rotation, Vec3 scale);

} // namespace kit::core
