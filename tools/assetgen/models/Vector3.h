// A small 3D vector for sculpting and posing the models; kept apart from kit::Vec3 so the
// generator can use operators freely.
#pragma once

#include <algorithm>
#include <cmath>

namespace models {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    Vector3() = default;
    constexpr Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
};

inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 v) {
    return std::sqrt(Dot(v, v));
}
inline Vector3 Normalized(Vector3 v) {
    float length = Length(v);
    return length > 1e-8f ? v / length : Vector3{0, 1, 0};
}
inline Vector3 Mul(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
// The mirror image across the model's centre plane: left side from right side.
inline Vector3 MirrorX(Vector3 v) {
    return {-v.x, v.y, v.z};
}

} // namespace models
