// The fragment: it rests one frame, then drifts with the scroll it was born with, falls faster and
// faster and tumbles ever quicker about a random axis while it fades.
#include "effect/BreakEffect.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kPlaneDepth = 400.0f;
constexpr float kFadePerSecond = 212.49998f;
constexpr float kGridBottom = 200.0f; // a fragment wholly below this has left the picture
// The light look draws every other piece of a blast, each this much larger: the burst reads the
// same with half the triangles and about three quarters of the pixels.
constexpr float kLightPieceScale = 1.25f;

int RandBelow(int range) {
    return Rand() * range / 32768;
}

} // namespace

CBreakEffect::CBreakEffect(float x, float y, float tilt, float size)
    : CMover(g_pWorld->pBreakEffectList), fPos{x, y, kPlaneDepth}, fSize(size), fTilt(tilt) {
    fVel[0] = g_pWorld->ScrollSpeed + static_cast<float>(RandBelow(40) - 20);
    fVel[1] = -30.0f - static_cast<float>(RandBelow(60) - 30);
    const float axisAngle = static_cast<float>(Rand()) * 360.0f / 32768.0f * kRadiansPerDegree;
    fAxis = {Cos(axisAngle), Sin(axisAngle), 0.0f};
    const float c30 = Cos(30.0f * kRadiansPerDegree);
    const float s30 = Sin(30.0f * kRadiansPerDegree);
    fVertex[0] = {0.0f, fSize, 0.0f};
    fVertex[1] = {fSize * c30, -fSize * s30, 0.0f};
    fVertex[2] = {-fSize * c30, -fSize * s30, 0.0f};
    const float a = fTilt * kRadiansPerDegree;
    for (kit::Vec3& v : fVertex) {
        v = {v.x * Cos(a) - v.y * Sin(a), v.x * Sin(a) + v.y * Cos(a), v.z};
    }
    TurnCorners(kit::RotationAxisMatrix(fAxis, fSpin));
}

int CBreakEffect::Move() {
    if (iStarted == 0) {
        iStarted = 1;
        return 1;
    }
    fPos.x += fVel[0] * g_pWorld->OneFrameTime;
    fPos.y += fVel[1] * g_pWorld->OneFrameTime;
    Matrix = kit::RotationAxisMatrix(fAxis, fSpin);
    TurnCorners(Matrix);
    fVel[1] -= 1.0f; // per frame: the fall quickens
    fSpin += 0.2f * g_pWorld->OneFrameTime;
    if (fSpin > 360.0f) {
        fSpin -= 360.0f;
    }
    fAlpha -= kFadePerSecond * g_pWorld->OneFrameTime;
    return fAlpha < 0.0f || AllCornersBelowGrid() ? 0 : 1;
}

// The turns accumulate: each frame turns the corners from where the last one left them.
void CBreakEffect::TurnCorners(const kit::Matrix& turn) {
    for (int i = 0; i < 3; ++i) {
        fVertex[i] = kit::TransformVector(fVertex[i], turn);
        fWorldVertex[i] = {fPos.x + fVertex[i].x, fPos.y + fVertex[i].y, fPos.z + fVertex[i].z};
    }
}

bool CBreakEffect::AllCornersBelowGrid() const {
    for (const kit::Vec3& v : fWorldVertex) {
        if (v.y >= kGridBottom) {
            return false;
        }
    }
    return true;
}

void CBreakEffect::Draw() {
    const kit::Color white = kit::MakeColor(255, 255, 255);
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    if (!g_pWorld->Effects.Light()) {
        kit::DrawTriangle3D(fWorldVertex[0], fWorldVertex[1], fWorldVertex[2], white, true);
    } else if (iPiece % 2 == 0) {
        kit::Vec3 corner[3];
        for (int i = 0; i < 3; ++i) {
            corner[i] = {fPos.x + kLightPieceScale * fVertex[i].x, fPos.y + kLightPieceScale * fVertex[i].y,
                         fPos.z + kLightPieceScale * fVertex[i].z};
        }
        kit::DrawTriangle3D(corner[0], corner[1], corner[2], white, true);
    }
    kit::SetBlend(kit::BlendMode::None, 0);
    if (g_pWorld->DebugView == 1) {
        const kit::Vec3 tip = {fPos.x + 10.0f * fAxis.x, fPos.y + 10.0f * fAxis.y, fPos.z + 10.0f * fAxis.z};
        kit::DrawLine3D(fPos, tip, g_pWorld->ColorBlack);
    }
}
