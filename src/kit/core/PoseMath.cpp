// Quaternion helpers of the pose code.
#include "core/PoseMath.h"

#include <algorithm>

namespace kit::core {

// Builds, blends and converts rotations held as quaternions. AxisAngle is the base from which
// Euler angles and scaled rotations are composed, and WorldMatrix goes from Euler angles through a
// quaternion to matrix rows. QuatToEulerXyz reads its angles back from those rows, so the signs in
// QuatToRows and the product order in EulerXyzToQuat must change together. Normalized turns a
// near-zero or NaN length into the identity.
Quat Normalized(Quat q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 1e-12f)) return {};
    const float inv = 1.0f / length;
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

Quat AxisAngle(Vec3 unitAxis, float angle) {
    const float s = std::sin(angle * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle * 0.5f)};
}

Vec3 Rotate(Quat q, Vec3 v) {
    // The product q v q* written as two cross products, which holds only for a unit q.
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Quat Slerp(Quat a, Quat b, float t) {
    // On a key the key itself, to the bit: a looping motion's equal keys must give equal poses.
    if (t <= 0) return a;
    if (t >= 1) return b;
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosine < 0) { // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1 - t, wb = t;
    // Close to parallel, sin(angle) nears zero and the division would blow up, so the linear
    // weights stay and Normalized restores the length.
    if (cosine < 0.9995f) {
        const float angle = std::acos(std::min(cosine, 1.0f));
        const float inv = 1.0f / std::sin(angle);
        wa = std::sin((1 - t) * angle) * inv;
        wb = std::sin(t * angle) * inv;
    }
    return Normalized({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quat ScaleRotation(Quat q, float ratio) {
    q = Normalized(q);
    // q and -q are the same turn; w >= 0 picks the one of at most 180 degrees. A 270 degree turn
    // (w = -0.707) becomes 90 degrees the other way, and ratio 0.5 then gives 45.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    const float half = std::acos(std::clamp(q.w, -1.0f, 1.0f));
    const Vec3 axis = Normalized(Vec3{q.x, q.y, q.z});
    if (Length(axis) == 0) return {};
    return AxisAngle(axis, 2 * half * ratio);
}

Quat EulerXyzToQuat(Vec3 r) {
    return AxisAngle({0, 0, 1}, r.z) * AxisAngle({0, 1, 0}, r.y) * AxisAngle({1, 0, 0}, r.x);
}

Vec3 QuatToEulerXyz(Quat q) {
    float m[3][3];
    QuatToRows(q, m);
    // Rows of R = Rx Ry Rz (row vectors): m[0][2] = -sin y.
    const float sy = std::clamp(-m[0][2], -1.0f, 1.0f);
    const float y = std::asin(sy);
    if (std::fabs(sy) < 0.9999f) return {std::atan2(m[1][2], m[2][2]), y, std::atan2(m[0][1], m[0][0])};
    // Gimbal lock: only x + z (or x - z) is defined; keep z at zero.
    return {std::atan2(-m[2][1], m[1][1]), y, 0};
}

void QuatToRows(Quat q, float m[3][3]) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    m[0][0] = 1 - 2 * (yy + zz);
    m[0][1] = 2 * (xy + wz);
    m[0][2] = 2 * (xz - wy);
    m[1][0] = 2 * (xy - wz);
    m[1][1] = 1 - 2 * (xx + zz);
    m[1][2] = 2 * (yz + wx);
    m[2][0] = 2 * (xz + wy);
    m[2][1] = 2 * (yz - wx);
    m[2][2] = 1 - 2 * (xx + yy);
}

Matrix WorldMatrix(Vec3 position, Vec3 rotation, Vec3 scale) {
    float r[3][3];
    QuatToRows(EulerXyzToQuat(rotation), r);
    const float s[3] = {scale.x, scale.y, scale.z};
    Matrix world;
    // Scaling whole rows makes the scale act before the rotation, since vectors multiply from the
    // left.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            world.m[i][j] = s[i] * r[i][j];
    world.m[3][0] = position.x;
    world.m[3][1] = position.y;
    world.m[3][2] = position.z;
    return world;
}

} // namespace kit::core
