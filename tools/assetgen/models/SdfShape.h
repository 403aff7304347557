// One sculpting primitive: a signed distance (negative inside) with the material it paints, the
// body region it belongs to for skinning, and how it joins the shapes before it.
#pragma once

#include "Quaternion.h"
#include "Vector3.h"

namespace models {

enum class SdfKind { Ellipsoid, RoundCone, RoundBox, Torus };
// Join melts into the figure; Carve cuts a hole; Paint changes only the colour where it reaches.
enum class SdfOperation { Join, Carve, Paint };

class SdfShape {
public:
    static SdfShape Sphere(Vector3 centre, float radius);
    static SdfShape Ellipsoid(Vector3 centre, Vector3 radii, Quaternion turn = {});
    // A capsule whose radius runs from `radiusA` at `a` to `radiusB` at `b`.
    static SdfShape Limb(Vector3 a, Vector3 b, float radiusA, float radiusB);
    static SdfShape Box(Vector3 centre, Vector3 halfSize, float rounding, Quaternion turn = {});
    // A ring around the local y axis (turned by `turn`).
    static SdfShape Ring(Vector3 centre, float radius, float thickness, Quaternion turn = {});

    SdfShape& Material(int material);
    SdfShape& Region(int region);
    SdfShape& Blend(float radius);
    SdfShape& As(SdfOperation operation);

    float Distance(Vector3 p) const;

    int material() const { return material_; }
    int region() const { return region_; }
    float blend() const { return blend_; }
    SdfOperation operation() const { return operation_; }
    Vector3 Low() const; // a box that holds the shape
    Vector3 High() const;

private:
    SdfKind kind_ = SdfKind::Ellipsoid;
    Vector3 a_, b_, size_;
    float radiusA_ = 0, radiusB_ = 0;
    Quaternion turn_;
    int material_ = 0;
    int region_ = 0;
    float blend_ = 0;
    SdfOperation operation_ = SdfOperation::Join;

    Vector3 ToLocal(Vector3 p) const;
    float Reach() const;
};

} // namespace models
