// Rotations for bones and keyframes. They turn points exactly as the kit's rotation matrices do
// (y toward z about x, ...), so a key written to a motion file means what the posing code saw.
#pragma once

#include <algorithm>
#include <cmath>

#include "Vector3.h"

namespace models {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    // Rotation about `axis` by `radians`, turning y toward z about x, z toward x about y and x
    // toward y about z (the kit's convention).
    static Quaternion FromAxisAngle(Vector3 axis, float radians) {
        Vector3 n = Normalized(axis);
        float s = std::sin(radians * 0.5f);
        return {n.x * s, n.y * s, n.z * s, std::cos(radians * 0.5f)};
    }
    // Degrees about x, then y, then z: how poses are written down by hand.
    static Quaternion FromEulerDegrees(float xDeg, float yDeg, float zDeg) {
        constexpr float kRad = 3.14159265f / 180.0f;
        return FromAxisAngle({1, 0, 0}, xDeg * kRad)
            .Then(FromAxisAngle({0, 1, 0}, yDeg * kRad))
            .Then(FromAxisAngle({0, 0, 1}, zDeg * kRad));
    }

    // The shortest turn that carries the direction `from` onto `to`.
    static Quaternion Between(Vector3 from, Vector3 to) {
        const Vector3 a = Normalized(from), b = Normalized(to);
        const Vector3 axis = Cross(a, b);
        const float cosine = std::clamp(Dot(a, b), -1.0f, 1.0f);
        if (Length(axis) < 1e-6f) {
            if (cosine > 0) return {};
            const Vector3 other = std::fabs(a.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
            return FromAxisAngle(Cross(a, other), 3.14159265f);
        }
        return FromAxisAngle(axis, std::acos(cosine));
    }

    // This rotation followed by `next` (for row vectors: v * this * next).
    Quaternion Then(Quaternion next) const { return next.Compose(*this); }

    Vector3 Rotate(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }

    Quaternion Conjugate() const { return {-x, -y, -z, w}; }

private:
    // Hamilton product this * q, which applies q first in our sense.
    Quaternion Compose(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
};

inline Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1 - t, wb = t;
    if (cosine < 0.9995f) {
        float angle = std::acos(cosine);
        float sine = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    Quaternion r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

} // namespace models
