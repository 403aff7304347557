// Breakpoint interpolation, linear or in ratio.
#include "Curve.h"

#include <cmath>

// Evaluates breakpoints by finding the first one later than the asked time and interpolating from
// the one before it, so the points must be given in ascending time.
Curve::Curve(std::initializer_list<CurvePoint> points, Shape shape) : points_(points), shape_(shape) {}

double Curve::At(double time) const {
    if (points_.empty()) return 0;
    if (time <= points_.front().time) return points_.front().value;
    for (size_t i = 1; i < points_.size(); ++i) {
        const CurvePoint& a = points_[i - 1];
        const CurvePoint& b = points_[i];
        if (time >= b.time) continue;
        const double f = (time - a.time) / (b.time - a.time);
        // Halfway from 100 to 400 gives 200, not 250.
        if (shape_ == Shape::Exponential) return a.value * std::pow(b.value / a.value, f);
        return a.value + (b.value - a.value) * f;
    }
    return points_.back().value;
}
