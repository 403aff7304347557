// The reflected shot's flight, hit and picture.
#include "weapon/ReflectShot.h"

#include "app/World.h"
#include "effect/ShotSpark.h"
#include "enemy/Enemy.h"

namespace {

// Steps a reflected bullet across the screen and spends it on the first enemy its hit box touches.
// Move advances the position, rebuilds the box from it and then looks for an enemy, while Draw
// reads the same position, box and angle.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kMargin = 27.0f; // beyond the screen's edges

} // namespace

CReflectShot::CReflectShot(const kit::Vec3& pos, float vx, float vy, int kind)
    : CShot(g_pWorld->pShotList), fVel{vx, vy}, fPos(pos), iKind(kind) {
    UpdateHitRect();
}

void CReflectShot::StrikeReflected(CEnemy& enemy, float panX) {
    Strike(enemy, 20.0f, 5, panX);
}

// The velocity is a per-frame step, as the caught bullet's was.
int CReflectShot::Move() {
    fPos.x += fVel[0];
    fPos.y += fVel[1];
    UpdateHitRect();
    // Only kind 1 turns: 720 degrees a second is 12 degrees in a frame of 1/60 s.
    if (iKind == 1) {
        fRot += 720.0f * g_pWorld->OneFrameTime;
    }
    // One subtraction is enough while a frame adds less than a full turn: 354 + 12 gives 366,
    // which becomes 6.
    if (fRot >= 360.0f) {
        fRot -= 360.0f;
    }
    // The search uses the box just moved, so a hit counts at this frame's position.
    CEnemy* enemy = CEnemy::FirstTouching(iHitRect);
    if (enemy != nullptr) {
        StrikeReflected(*enemy, fPos.x);
        for (int i = 0; i < 5; ++i) {
            new CShotSpark(fPos);
        }
        return 0;
    }
    return fPos.x < -kMargin || fPos.x > 800.0f + kMargin || fPos.y < -kMargin || fPos.y > 600.0f + kMargin
               ? 0
               : 1;
}

void CReflectShot::UpdateHitRect() {
    // The casts cut off the fraction: x = 100.7 gives the sides 97 and 103.
    iHitRect[0] = static_cast<int>(fPos.x - 3.0f);
    iHitRect[1] = static_cast<int>(fPos.y - 3.0f);
    iHitRect[2] = static_cast<int>(fPos.x + 3.0f);
    iHitRect[3] = static_cast<int>(fPos.y + 3.0f);
}

void CReflectShot::Draw() {
    const int x = static_cast<int>(fPos.x);
    const int y = static_cast<int>(fPos.y);
    if (iKind == 0) {
        kit::DrawImageRotated(x, y, 1.0, 0.0, g_pWorld->hImgReflectBullet01, true);
    } else if (iKind == 1) {
        kit::DrawImageRotated(x, y, 1.0, fRot * kRadiansPerDegree, g_pWorld->hImgReflectBullet02, true);
    }
    if (g_pWorld->DebugView == 1) {
        kit::DrawBox(iHitRect[0], iHitRect[1], iHitRect[2], iHitRect[3], g_pWorld->ColorWhite, false);
    }
}
