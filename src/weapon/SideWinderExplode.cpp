// The explosion's drift and frames.
#include "weapon/SideWinderExplode.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

// Coasts along the missile's last heading while Move steps iFrame through pictures 0 to 5 and Draw
// shows the current one.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kFrameSeconds = 0.04f;
constexpr int kLastFrame = 5;

} // namespace

CSideWinderExplode::CSideWinderExplode(const kit::Vec3& pos, float speed, float heading)
    : CMover(g_pWorld->pSideWinderExplode), fPos(pos), fSpeed(speed), fHeading(heading) {}

int CSideWinderExplode::Move() {
    const float dt = g_pWorld->OneFrameTime;
    const float h = fHeading * kRadiansPerDegree;
    fPos.x += Cos(h) * fSpeed * dt;
    fPos.y += Sin(h) * fSpeed * dt;
    // Tested before dt is added: at 1/60 s a frame, the fourth Move finds 0.05 and steps to the
    // second picture.
    if (fTimer > kFrameSeconds) {
        iFrame += 1;
        fTimer = 0.0f;
        if (iFrame > kLastFrame) {
            return 0;
        }
    }
    fTimer += dt;
    return 1;
}

void CSideWinderExplode::Draw() {
    // Move can leave iFrame at 6, one past the last picture, so the index is checked here.
    if (iFrame <= kLastFrame) {
        kit::DrawImageRotated(static_cast<int>(fPos.x), static_cast<int>(fPos.y), 1.0, 0.0,
                              g_pWorld->hImgExplode01[iFrame], true);
    }
}
