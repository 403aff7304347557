// Smooth unions and carving over the figure's primitives.
#include "SdfFigure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace models {

namespace {

// Folds the shapes, in the order they were added, into one signed distance that is negative
// inside. SmoothMin melts two distances together where they differ by less than k: two equal
// distances of 1 with k = 0.4 give 0.9, so the joint swells. Distance feeds Gradient, while Owner
// and the bounds look at the shapes one by one.
float SmoothMin(float a, float b, float k) {
    if (k <= 0) return std::min(a, b);
    float h = std::max(k - std::fabs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

} // namespace

// The reference points into the vector, so use it before the next Add, which may move the shapes.
SdfShape& SdfFigure::Add(SdfShape shape) {
    shapes_.push_back(shape);
    return shapes_.back();
}

float SdfFigure::Distance(Vector3 p) const {
    // The huge start lies beyond any blend, so the first joined shape comes through unchanged. A
    // figure with no joined shapes keeps this value.
    float d = std::numeric_limits<float>::max();
    for (const SdfShape& shape : shapes_) {
        switch (shape.operation()) {
        case SdfOperation::Join:
            d = SmoothMin(d, shape.Distance(p), shape.blend());
            break;
        case SdfOperation::Carve:
            // Cuts into what was added earlier; later joins can fill the hole again. Unblended, -2
            // in the body and -0.5 in the carver give 0.5, now outside.
            d = -SmoothMin(-d, shape.Distance(p), shape.blend());
            break;
        case SdfOperation::Paint:
            break;
        }
    }
    return d;
}

// Central differences, so six Distance calls and a non-zero step. The result isn't normalised.
Vector3 SdfFigure::Gradient(Vector3 p, float step) const {
    Vector3 dx{step, 0, 0}, dy{0, step, 0}, dz{0, 0, step};
    return Vector3{Distance(p + dx) - Distance(p - dx), Distance(p + dy) - Distance(p - dy),
                   Distance(p + dz) - Distance(p - dz)} /
           (2 * step);
}

// Compares plain distances without blending; on a tie the earlier shape wins.
SurfaceOwner SdfFigure::Owner(Vector3 p) const {
    SurfaceOwner owner;
    float nearest = std::numeric_limits<float>::max();
    for (const SdfShape& shape : shapes_) {
        if (shape.operation() != SdfOperation::Join) continue;
        float d = shape.Distance(p);
        if (d < nearest) {
            nearest = d;
            owner = {shape.material(), shape.region()};
        }
    }
    // Paint changes the material but keeps the region, and the last one covering the point wins.
    for (const SdfShape& shape : shapes_) {
        if (shape.operation() == SdfOperation::Paint && shape.Distance(p) < 0)
            owner.material = shape.material();
    }
    return owner;
}

// Carving and painting shapes count too, so the box may be loose. With no shapes, Low lies above
// High.
Vector3 SdfFigure::Low() const {
    Vector3 lo{1e9f, 1e9f, 1e9f};
    for (const SdfShape& shape : shapes_) {
        Vector3 s = shape.Low();
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y), std::min(lo.z, s.z)};
    }
    return lo;
}

Vector3 SdfFigure::High() const {
    Vector3 hi{-1e9f, -1e9f, -1e9f};
    for (const SdfShape& shape : shapes_) {
        Vector3 s = shape.High();
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y), std::max(hi.z, s.z)};
    }
    return hi;
}

} // namespace models
