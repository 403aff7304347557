// Distance functions of the sculpting primitives.
#include "SdfShape.h"

#include <algorithm>
#include <cmath>

namespace models {

// Describes each primitive with one set of fields whose meaning depends on the kind, filled by the
// factories and then by chained setters. Distance picks the formula for the kind and is negative
// inside; Low and High give a roomy box from Reach and the blend radius. Ellipsoids, boxes and
// rings are measured in their own turned axes, limbs directly between their end points. A sphere
// is an ellipsoid with equal radii.
SdfShape SdfShape::Sphere(Vector3 centre, float radius) {
    return Ellipsoid(centre, {radius, radius, radius});
}

SdfShape SdfShape::Ellipsoid(Vector3 centre, Vector3 radii, Quaternion turn) {
    SdfShape s;
    s.kind_ = SdfKind::Ellipsoid;
    s.a_ = centre;
    s.size_ = radii;
    s.turn_ = turn;
    return s;
}

SdfShape SdfShape::Limb(Vector3 a, Vector3 b, float radiusA, float radiusB) {
    SdfShape s;
    s.kind_ = SdfKind::RoundCone;
    s.a_ = a;
    s.b_ = b;
    s.radiusA_ = radiusA;
    s.radiusB_ = radiusB;
    return s;
}

// halfSize is the outer size, with the rounding already inside it.
SdfShape SdfShape::Box(Vector3 centre, Vector3 halfSize, float rounding, Quaternion turn) {
    SdfShape s;
    s.kind_ = SdfKind::RoundBox;
    s.a_ = centre;
    s.size_ = halfSize;
    s.radiusA_ = rounding;
    s.turn_ = turn;
    return s;
}

// Before turning, the ring lies flat in the xz plane; `radius` runs to the middle of the tube and
// `thickness` is the tube's own radius.
SdfShape SdfShape::Ring(Vector3 centre, float radius, float thickness, Quaternion turn) {
    SdfShape s;
    s.kind_ = SdfKind::Torus;
    s.a_ = centre;
    s.radiusA_ = radius;
    s.radiusB_ = thickness;
    s.turn_ = turn;
    return s;
}

SdfShape& SdfShape::Material(int material) {
    material_ = material;
    return *this;
}

SdfShape& SdfShape::Region(int region) {
    region_ = region;
    return *this;
}

SdfShape& SdfShape::Blend(float radius) {
    blend_ = radius;
    return *this;
}

SdfShape& SdfShape::As(SdfOperation operation) {
    operation_ = operation;
    return *this;
}

// The conjugate undoes the turn, provided the quaternion has unit length. The centre is taken off
// first, because the shape turns about it.
Vector3 SdfShape::ToLocal(Vector3 p) const {
    return turn_.Conjugate().Rotate(p - a_);
}

namespace {

// An estimate: k0 is 1 on the surface and k1 scales the error back to length. It is exact for a
// sphere and along the axes: radii (2, 1, 1) at (3, 0, 0) give 1.5 * 0.5 / 0.75 = 1. At the centre
// k1 vanishes, so the smallest radius stands in.
float EllipsoidDistance(Vector3 p, Vector3 r) {
    float k0 = Length({p.x / r.x, p.y / r.y, p.z / r.z});
    float k1 = Length({p.x / (r.x * r.x), p.y / (r.y * r.y), p.z / (r.z * r.z)});
    return k1 > 1e-9f ? k0 * (k0 - 1) / k1 : -std::min(r.x, std::min(r.y, r.z));
}

// The exact distance to a capsule with different end radii (a cone capped by two spheres).
float RoundConeDistance(Vector3 p, Vector3 a, Vector3 b, float r1, float r2) {
    Vector3 ba = b - a;
    float l2 = Dot(ba, ba);
    float rr = r1 - r2;
    float a2 = l2 - rr * rr;
    // The two ends must differ, or this divides by zero. Lengths below stay multiplied by l2 and
    // are scaled back at the return.
    float il2 = 1.0f / l2;
    Vector3 pa = p - a;
    float y = Dot(pa, ba);
    // y is 0 level with a and l2 level with b, so a positive z lies past b.
    float z = y - l2;
    Vector3 side = pa * l2 - ba * y;
    float x2 = Dot(side, side);
    float y2 = y * y * l2;
    float z2 = z * z * l2;
    // Shifts the borders between caps and cone to follow the slant. With equal radii it is zero,
    // and the tests just ask whether the point lies past b or before a.
    float k = (rr > 0 ? 1.0f : -1.0f) * rr * rr * x2;
    if ((z > 0 ? 1.0f : -1.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - r2;
    if ((y > 0 ? 1.0f : -1.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - r1;
    return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - r1;
}

float RoundBoxDistance(Vector3 p, Vector3 half, float rounding) {
    // Shrinks the box by the rounding, which the end of the return adds back as a round skin. Half
    // size 1, rounding 0.2 and a point at x = 2 give 1.2 - 0.2 = 1.
    Vector3 q{std::fabs(p.x) - half.x + rounding, std::fabs(p.y) - half.y + rounding,
              std::fabs(p.z) - half.z + rounding};
    Vector3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
    // The first term counts outside the shrunken box, the second inside it, where the nearest face
    // decides.
    return Length(outside) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) - rounding;
}

} // namespace

float SdfShape::Distance(Vector3 p) const {
    switch (kind_) {
    case SdfKind::Ellipsoid:
        return EllipsoidDistance(ToLocal(p), size_);
    case SdfKind::RoundCone:
        return RoundConeDistance(p, a_, b_, radiusA_, radiusB_);
    case SdfKind::RoundBox:
        return RoundBoxDistance(ToLocal(p), size_, radiusA_);
    case SdfKind::Torus: {
        Vector3 q = ToLocal(p);
        // Distance from the tube's centre circle within the plane; with the height q.y it reduces
        // the ring to a circle in two dimensions.
        float across = std::sqrt(q.x * q.x + q.z * q.z) - radiusA_;
        return std::sqrt(across * across + q.y * q.y) - radiusB_;
    }
    }
    return 1e9f;
}

// A radius that holds the shape however it is turned, so the bounds can ignore turn_. A box uses
// its corner: half sizes (1, 2, 2) reach 3.
float SdfShape::Reach() const {
    switch (kind_) {
    case SdfKind::Ellipsoid:
        return std::max(size_.x, std::max(size_.y, size_.z));
    case SdfKind::RoundCone:
        return std::max(radiusA_, radiusB_);
    case SdfKind::RoundBox:
        return Length(size_);
    case SdfKind::Torus:
        return radiusA_ + radiusB_;
    }
    return 0;
}

Vector3 SdfShape::Low() const {
    // The blend radius is added because a smooth union can swell past the shape itself. Radii (1,
    // 2, 3) with blend 0.5 give 3.5 on every axis.
    float reach = Reach() + blend_;
    Vector3 lo = kind_ == SdfKind::RoundCone
                     ? Vector3{std::min(a_.x, b_.x), std::min(a_.y, b_.y), std::min(a_.z, b_.z)}
                     : a_;
    return lo - Vector3{reach, reach, reach};
}

Vector3 SdfShape::High() const {
    float reach = Reach() + blend_;
    // A limb has two ends, so the box starts from the higher coordinate of each axis; the other
    // kinds start from their centre.
    Vector3 hi = kind_ == SdfKind::RoundCone
                     ? Vector3{std::max(a_.x, b_.x), std::max(a_.y, b_.y), std::max(a_.z, b_.z)}
                     : a_;
    return hi + Vector3{reach, reach, reach};
}

} // namespace models
