// The triangle particles' shared shape, tumbling and drawing.
#include "player/TriangleParticle.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

// Keeps a triangle as offsets in fLocal and rebuilds fVertex from fPos plus those offsets. Shape
// must run before the first Tumble, which turns the existing offsets, and fPos must be current
// before either.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kSpinUpPerSecond = 0.2f; // radians per frame gained each second
constexpr float kAxisLineLength = 10.0f;

} // namespace

CTriangleParticle::CTriangleParticle(CTaskList* list, float size) : CMover(list), fSize(size) {}

void CTriangleParticle::PickAxis() {
    const float b = static_cast<float>(Rand()) / 32768.0f * 360.0f * kRadiansPerDegree;
    fAxis = {Cos(b), Sin(b), 0.0f};
}

// fSize is the distance from centre to corner: size 2 gives (0, 2), (1.73, -1) and (-1.73, -1)
// before the turn.
void CTriangleParticle::Shape(float startAngle) {
    const float cos30 = Cos(30.0f * kRadiansPerDegree);
    const float sin30 = Sin(30.0f * kRadiansPerDegree);
    const kit::Vec3 corners[3] = {
        {0.0f, fSize, 0.0f}, {fSize * cos30, -fSize * sin30, 0.0f}, {-fSize * cos30, -fSize * sin30, 0.0f}};
    const kit::Matrix turn = kit::RotationZMatrix(startAngle * kRadiansPerDegree);
    for (int i = 0; i < 3; ++i) {
        VecTransform(fLocal[i], corners[i], turn);
    }
    PlaceVertices();
}

void CTriangleParticle::Tumble(float& spin) {
    const kit::Matrix turn = kit::RotationAxisMatrix(fAxis, spin);
    for (kit::Vec3& local : fLocal) {
        // Copied so that the transform does not read the vector it is writing.
        const kit::Vec3 before = local;
        VecTransform(local, before, turn);
    }
    PlaceVertices();
    // Raised after the turn, so a spin of 0 leaves the first frame unturned; after one second each
    // frame turns by about 0.2 radians.
    spin += kSpinUpPerSecond * g_pWorld->OneFrameTime;
}

void CTriangleParticle::PlaceVertices() {
    for (int i = 0; i < 3; ++i) {
        VecAdd(fVertex[i], fPos, fLocal[i]);
    }
}

void CTriangleParticle::DrawTriangle(kit::Color color) const {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    kit::DrawTriangle3D(fVertex[0], fVertex[1], fVertex[2], color, true);
    // Blending is drawing state shared with whatever is drawn next, so it is put back before the
    // debug line.
    kit::SetBlend(kit::BlendMode::None, 0);
    if (g_pWorld->DebugView == 1) {
        const kit::Vec3 tip = {fPos.x + kAxisLineLength * fAxis.x, fPos.y + kAxisLineLength * fAxis.y,
                               fPos.z + kAxisLineLength * fAxis.z};
        kit::DrawLine3D(fPos, tip, g_pWorld->ColorWhite);
    }
}
