// The camera's view and projection (left-handed, row vectors, depth 0..1) and the screen mapping
// that follows the same viewport transform the renderer applies to ViewProjection().
#include "core/Camera.h"

#include <cmath>

namespace kit::core {
namespace {

// Builds the camera's matrices and carries world points through them. View() and Projection() are
// multiplied into one matrix, which takes a point to clip space; WorldToScreen() then divides by w
// to get pixels, while InView() tests the clip coordinates undivided. Matrices are rebuilt from
// the camera's fields on each call, so a changed field takes effect at once.
Vec3 Subtract(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector comes back as it is, so a target equal to position yields a zero direction instead
// of NaNs.
Vec3 Normalize(Vec3 v) {
    const float length = std::sqrt(Dot(v, v));
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

struct Clip {
    float x, y, z, w;
};

// Takes v as a point with w = 1, so the translation row is added whole.
Clip ToClip(Vec3 v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

} // namespace

Vec3 Camera::ViewDirection() const {
    return Normalize(Subtract(target, position));
}

// up must not be parallel to the view direction, or the cross product is zero and the x and y axes
// vanish. yAxis needs no normalizing, being the cross of two perpendicular unit vectors.
Matrix Camera::View() const {
    const Vec3 zAxis = ViewDirection();
    const Vec3 xAxis = Normalize(Cross(up, zAxis));
    const Vec3 yAxis = Cross(zAxis, xAxis);
    Matrix view;
    const Vec3 axes[3] = {xAxis, yAxis, zAxis};
    for (int col = 0; col < 3; ++col) {
        view.m[0][col] = axes[col].x;
        view.m[1][col] = axes[col].y;
        view.m[2][col] = axes[col].z;
        view.m[3][col] = -Dot(axes[col], position);
    }
    return view;
}

Matrix Camera::Projection() const {
    const float yScale = 1.0f / std::tan(fov * 0.5f);
    const float xScale = yScale * static_cast<float>(screenH) / static_cast<float>(screenW);
    // Maps nearZ to depth 0 and farZ to 1 after the divide: with 10 and 20000 the scale is about
    // 1.0005, and z = 10 gives 10 * 1.0005 - 10 * 1.0005 = 0.
    const float depthScale = farZ / (farZ - nearZ);
    Matrix projection;
    projection.m[0][0] = xScale;
    projection.m[1][1] = yScale;
    projection.m[2][2] = depthScale;
    // Copies view-space z into w, so dividing by w gives the perspective.
    projection.m[2][3] = 1;
    projection.m[3][2] = -nearZ * depthScale;
    projection.m[3][3] = 0;
    return projection;
}

Matrix Camera::ViewProjection() const {
    return MultiplyMatrix(View(), Projection());
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Clip clip = ToClip(world, ViewProjection());
    // w is 0 on the plane through the camera; points behind it have negative w and are still
    // divided.
    if (clip.w == 0) return {0, 0, -1};
    const float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
    // Screen y grows downward, hence 1 - ndcY; at 800x600, NDC (0, 0) lands on (400, 300).
    return {(ndcX + 1) * 0.5f * static_cast<float>(screenW), (1 - ndcY) * 0.5f * static_cast<float>(screenH),
            clip.z / clip.w};
}

// Points exactly on a frustum plane count as in view.
bool Camera::InView(Vec3 world) const {
    const Clip clip = ToClip(world, ViewProjection());
    if (clip.w <= 0) return false;
    return clip.x >= -clip.w && clip.x <= clip.w && clip.y >= -clip.w && clip.y <= clip.w && clip.z >= 0 &&
           clip.z <= clip.w;
}

} // namespace kit::core
