// The heroine's shot flies right at 3000 pixels per second until it passes x = 900 or strikes an enemy.
#include "player/PlayerShot.h"

#include "app/World.h"
#include "effect/ShotSpark.h"
#include "enemy/Enemy.h"

namespace {

constexpr float kRightEdge = 900.0f; // well past the screen's right edge
constexpr float kHalfWidth = 31.0f;  // the hit box is 62 x 14 pixels
constexpr float kHalfHeight = 7.0f;

} // namespace

CPlayerShot::CPlayerShot(float x, float y, float z) : CShot(g_pWorld->pShotList), fPos{x, y, z} {}

CPlayerShot::CPlayerShot(float x, float y, float z, HarmlessTag) : CPlayerShot(x, y, z) {
    NoHit = 1;
}

int CPlayerShot::Move() {
    fPos.x += fSpeed * g_pWorld->OneFrameTime;
    UpdateHitRect();
    if (fPos.x > kRightEdge) {
        return 0;
    }
    if (NoHit == 1) {
        return 1;
    }
    CEnemy* enemy = CEnemy::FirstTouching(iHitRect);
    if (enemy == nullptr) {
        return 1;
    }
    Hit(*enemy);
    return 0;
}

// Ten damage and a point, and sparks.
void CPlayerShot::Hit(CEnemy& enemy) {
    Strike(enemy, 10.0f, 1, fPos.x);
    for (int i = 0; i < 5; ++i) {
        new CShotSpark(fPos);
    }
}

void CPlayerShot::UpdateHitRect() {
    iHitRect[0] = static_cast<int>(fPos.x - kHalfWidth);
    iHitRect[1] = static_cast<int>(fPos.y - kHalfHeight);
    iHitRect[2] = static_cast<int>(fPos.x + kHalfWidth);
    iHitRect[3] = static_cast<int>(fPos.y + kHalfHeight);
}

void CPlayerShot::Draw() {
    kit::DrawImageRotated(static_cast<int>(fPos.x), static_cast<int>(fPos.y), 1.0, 0.0, g_pWorld->hImgShot,
                          true);
    if (g_pWorld->DebugView == 1) {
        kit::DrawBox(iHitRect[0], iHitRect[1], iHitRect[2], iHitRect[3], g_pWorld->ColorWhite, false);
    }
}
