// The explosion sprite: five frames while it flies along its heading; at 0.0168 s a frame the first
// shows for five frames and the others for four, 21 in all.
#include "effect/Explode.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kFrameSeconds = 0.06f;
constexpr int kLastFrame = 4;

} // namespace

CExplode::CExplode(kit::Vec3 position, float speed, float angle)
    : CMover(g_pWorld->pSideWinderExplode), fPos(position), fSpeed(speed), fAngle(angle) {}

int CExplode::Move() {
    const float step = fSpeed * g_pWorld->OneFrameTime;
    fPos.x += Cos(fAngle * kRadiansPerDegree) * step;
    fPos.y += Sin(fAngle * kRadiansPerDegree) * step;
    if (Timer > kFrameSeconds) {
        ++Frame;
        Timer = 0.0f;
        if (Frame > kLastFrame) {
            return 0;
        }
    }
    Timer += g_pWorld->OneFrameTime;
    return 1;
}

void CExplode::Draw() {
    if (Frame <= kLastFrame) {
        kit::DrawImageRotated(static_cast<int>(fPos.x), static_cast<int>(fPos.y), 1.0, 0.0,
                              g_pWorld->hImgExplode02[Frame], true);
    }
}
