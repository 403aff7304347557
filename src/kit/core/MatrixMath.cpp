// The kit's matrix helpers: left-handed rotations and products in the row-vector convention
// (v' = v * M), shared by the camera, the models and the game.
#include <cmath>

#include "kit.h"

namespace kit {

// Rodrigues' formula. The axis may have any length because it is normalised first; for (0, 0, 1)
// the result equals RotationZMatrix(angle).
Matrix RotationAxisMatrix(Vec3 axis, float angle) {
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // A zero axis has no direction, and dividing by its length would fill the rotation with NaN.
    if (length == 0) return Matrix{};
    const float x = axis.x / length, y = axis.y / length, z = axis.z / length;
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Matrix r;
    r.m[0][0] = t * x * x + c;
    r.m[0][1] = t * x * y + s * z;
    r.m[0][2] = t * x * z - s * y;
    r.m[1][0] = t * x * y - s * z;
    r.m[1][1] = t * y * y + c;
    r.m[1][2] = t * y * z + s * x;
    r.m[2][0] = t * x * z + s * y;
    r.m[2][1] = t * y * z - s * x;
    r.m[2][2] = t * z * z + c;
    return r;
}

Matrix RotationXMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Only the entries that turn y and z are set; the others rely on a default Matrix being the
    // identity.
    Matrix r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// A quarter turn takes +z to +x: row 2 becomes (1, 0, 0).
Matrix RotationYMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix RotationZMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// With row vectors the product applies a first, then b, so swapping them changes the result.
Matrix MultiplyMatrix(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row][k] * b.m[k][col];
            r.m[row][col] = sum;
        }
    }
    return r;
}

// Takes v as a point with w = 1, so row 3 is added as translation. Column 3 is ignored and nothing
// is divided by w, so a projection's perspective is not applied.
Vec3 TransformVector(Vec3 v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}

} // namespace kit
