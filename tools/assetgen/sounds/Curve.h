// A value over time through breakpoints: envelopes, filter sweeps and pitch sweeps.
#pragma once

#include <initializer_list>
#include <vector>

struct CurvePoint {
    double time; // seconds
    double value;
};

class Curve {
public:
    // Exponential curves move evenly in ratio (pitch, cutoff); their values must be above zero.
    enum class Shape { Linear, Exponential };

    Curve(std::initializer_list<CurvePoint> points, Shape shape = Shape::Linear);
    double At(double time) const; // holds the first and last values outside the points

private:
    std::vector<CurvePoint> points_;
    Shape shape_;
};
