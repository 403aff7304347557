// A figure sculpted from primitives: shapes melt together with smooth unions, carve holes, or
// only paint. Answers the distance at a point and which shape (material, region) owns it.
#pragma once

#include <vector>

#include "SdfShape.h"

namespace models {

struct SurfaceOwner {
    int material = 0;
    int region = 0;
};

class SdfFigure {
public:
    SdfShape& Add(SdfShape shape);

    float Distance(Vector3 p) const;
    Vector3 Gradient(Vector3 p, float step) const;
    SurfaceOwner Owner(Vector3 p) const;
    Vector3 Low() const;
    Vector3 High() const;
    bool Empty() const { return shapes_.empty(); }

private:
    std::vector<SdfShape> shapes_;
};

} // namespace models
