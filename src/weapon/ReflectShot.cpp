// The reflected shot's flight, hit and picture.
#include "weapon/ReflectShot.h"

#include "app/World.h"
#include "effect/ShotSpark.h"
#include "enemy/Enemy.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kMargin = 27.0f; // beyond the screen's edges

} // namespace

CReflectShot::CReflectShot(const kit::Vec3& pos, float vx, float vy, int kind)
    : CShot(g_pWorld->pShotList), fVel{vx, vy}, fPos(pos), iKind(kind) {
    UpdateHitRect();
}

void CReflectShot::Strike(CEnemy& enemy, float panX) {
    enemy.iHitFlash = 1;
    enemy.fHP -= 20.0f;
    g_pWorld->Score += 5;
    if (g_pWorld->HiScore < g_pWorld->Score) {
        g_pWorld->HiScore = g_pWorld->Score;
    }
    if (enemy.fHP <= 0.0f) {
        enemy.iBonusIndex = 0;
    }
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeEnemyHit, PanFromX(panX));
        kit::PlaySound(g_pWorld->hSeEnemyHit, kit::PlayType::Once, true);
    }
}

// The velocity is a per-frame step, as the caught bullet's was.
int CReflectShot::Move() {
    fPos.x += fVel[0];
    fPos.y += fVel[1];
    UpdateHitRect();
    if (iKind == 1) {
        fRot += 720.0f * g_pWorld->OneFrameTime;
    }
    if (fRot >= 360.0f) {
        fRot -= 360.0f;
    }
    CEnemy* enemy = CEnemy::FirstTouching(iHitRect);
    if (enemy != nullptr) {
        Strike(*enemy, fPos.x);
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
