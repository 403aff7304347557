// The shared part of enemy bullets: linking into the bullet list, the fixed per-frame step, the
// flight with its margin beyond the screen, and the sprite with its debug outline.
#include "effect/Bullet.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

// Gives derived bullets their motion and hit square: SetFlight turns speed and angle into a step,
// Fly adds that step once per call and rebuilds the square, and FirstTouching tests the squares
// against a caller's rectangle. SetFlight has to come before Fly, because the step starts at zero.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kHalfSide = 3.0f; // half the side of a plain bullet's hit square

} // namespace

CBullet::CBullet(const kit::Vec3& pos, float speed, float angle)
    : CMover(g_pWorld->pEnemyBulletList), fPos(pos), fInitSpeed(speed), fInitAngle(angle), fAngle(angle),
      fSpeed(speed), iStageLine(g_pWorld->MakerLine), iAttackKind(g_pWorld->MakerAttack) {}

void CBullet::UpdateHitRect() {
    iHitRect[0] = static_cast<int>(fPos.x - kHalfSide);
    iHitRect[1] = static_cast<int>(fPos.y - kHalfSide);
    iHitRect[2] = static_cast<int>(fPos.x + kHalfSide);
    iHitRect[3] = static_cast<int>(fPos.y + kHalfSide);
}

CBullet* CBullet::FirstTouching(const int rect[4]) {
    const CTaskList& list = *g_pWorld->pEnemyBulletList;
    for (CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        // The cast is unchecked, so whatever is linked into this list must be a CBullet.
        CBullet* bullet = static_cast<CBullet*>(task);
        const int* b = bullet->iHitRect;
        // Shared edges do not touch: a bullet at x = 100 spans 97 to 103 and misses a rect whose
        // left is 103.
        if (bullet->iCanHit == 1 && b[0] < rect[2] && b[2] > rect[0] && b[1] < rect[3] && b[3] > rect[1]) {
            return bullet;
        }
    }
    return nullptr;
}

void CBullet::SetFlight(float speed, float angle) {
    fRot = 0.0f;
    iReflectable = 1;
    fSpeed = speed;
    fAngle = angle;
    const float a = angle * kRadiansPerDegree;
    // The frame time is multiplied in here, so Fly adds the step as it is: 600 pixels per second
    // at 1/60 s gives 10 pixels.
    fVel[0] = Cos(a) * speed * g_pWorld->OneFrameTime;
    fVel[1] = Sin(a) * speed * g_pWorld->OneFrameTime;
    UpdateHitRect();
}

bool CBullet::Fly(float margin) {
    fPos.x += fVel[0];
    fPos.y += fVel[1];
    UpdateHitRect();
    // The limits themselves still count as inside: margin 27 keeps x from -27 to 827.
    return fPos.x >= -margin && fPos.x <= 800.0f + margin && fPos.y >= -margin && fPos.y <= 600.0f + margin;
}

void CBullet::DrawSprite(int hImg) const {
    kit::DrawImageRotated(static_cast<int>(fPos.x), static_cast<int>(fPos.y), 1.0, fRot * kRadiansPerDegree,
                          hImg, true);
    if (g_pWorld->DebugView == 1) {
        kit::DrawBox(iHitRect[0], iHitRect[1], iHitRect[2], iHitRect[3], g_pWorld->ColorWhite, false);
    }
}
