// The take-off: the launch pose (animation 10) lurches forward and back while the scroll starts,
// then the forward flight (animation 5) speeds off to the right and ends past x = 500. The per-frame
// steps make the take-off's pace follow the frame rate, as it always has.
#include "player/PlayerEntry.h"

#include <algorithm>

#include "app/World.h"
#include "player/PlayerEffect.h"
#include "task/Maths.h"

namespace {

constexpr int kMotionLaunch = 10;
constexpr int kMotionFlight = 5;
constexpr float kMotionUnitsPerSecond = 25.0f;
constexpr float kPoseEnding = 10.0f; // the last motion units of the pose pull back
constexpr float kExitX = 500.0f;
constexpr float kExhaustInterval = 0.02f;
const kit::Vec3 kStart = {325.0f, 338.0f, 400.0f};
const kit::Vec3 kFacing = {-0.34906587f, -1.0471976f, 0.34906587f}; // (-20, -60, +20) degrees

} // namespace

CPlayerEntry::CPlayerEntry() : CMover(g_pWorld->pPlayerList) {
    fMotionStep = g_pWorld->OneFrameTime * kMotionUnitsPerSecond;
    hModel = kit::DuplicateModel(g_pWorld->hModelOru);
    Motion = kMotionLaunch;
    iAttach = kit::AttachAnim(hModel, Motion);
    fMotionTotal = kit::AnimTotalTime(hModel, iAttach);
    fMotionTime = 0.0f;
    fPos = kStart;
    kit::SetModelPosition(hModel, fPos);
}

CPlayerEntry::~CPlayerEntry() {
    kit::DeleteModel(hModel);
}

int CPlayerEntry::Move() {
    if (Motion == kMotionLaunch) {
        MoveLaunchPose();
    } else {
        MoveFlight();
    }
    PlaceModel();
    fTime += g_pWorld->OneFrameTime;
    return fPos.x > kExitX ? 0 : 1;
}

void CPlayerEntry::MoveLaunchPose() {
    if (fMotionTime > fMotionTotal) {
        StartFlight();
    }
    fMotionTime += fMotionStep;
    if (fMotionTime < fMotionTotal - kPoseEnding) {
        // A lurch forward and down that dies away.
        fVel[0] = 170.0f * Exp(-2.0f * fTime);
        fVel[1] = -60.0f * Exp(-2.0f * fTime);
    } else {
        fVel[0] = std::max(fVel[0] - 5.0f, -80.0f);
        fScroll = std::max(fScroll - 5.0f, -80.0f);
        g_pWorld->ScrollSpeed = fScroll;
    }
    fPos.x += fVel[0] * g_pWorld->OneFrameTime;
    fPos.y += fVel[1] * g_pWorld->OneFrameTime;
}

void CPlayerEntry::StartFlight() {
    kit::DetachAnim(hModel, iAttach);
    iAttach = kit::AttachAnim(hModel, kMotionFlight);
    Motion = kMotionFlight;
    fMotionTotal = kit::AnimTotalTime(hModel, iAttach);
    fMotionTime = 0.0f;
}

void CPlayerEntry::MoveFlight() {
    fMotionTime = std::min(fMotionTime, fMotionTotal) + fMotionStep;
    fVel[0] = std::min(fVel[0] + 4.0f, 200.0f);
    fPos.x += fVel[0] * g_pWorld->OneFrameTime;
    fScroll = std::max(fScroll - 5.0f, -100.0f);
    g_pWorld->ScrollSpeed = fScroll;
    EmitExhaust();
}

void CPlayerEntry::EmitExhaust() {
    if (fEffectTime > kExhaustInterval) {
        for (int i = 0; i < 3; ++i) {
            const float y = fPos.y + 10.0f + RandRange(-5.0f, 8.0f);
            const float x = fPos.x + RandRange(-2.5f, 2.5f);
            const float angle = RandRange(0.0f, 180.0f);
            new CPlayerEffect(x, y, fPos.z + 10.0f, angle);
        }
        fEffectTime = 0.0f;
    }
    fEffectTime += g_pWorld->OneFrameTime;
}

void CPlayerEntry::PlaceModel() const {
    kit::SetModelPosition(hModel, fPos);
    kit::SetModelRotation(hModel, kFacing);
}

void CPlayerEntry::Draw() {
    kit::SetAnimTime(hModel, iAttach, fMotionTime);
    kit::DrawModel(hModel);
}
