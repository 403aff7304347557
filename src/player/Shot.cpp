// The hit every shot of the heroine's side shares.
#include "player/Shot.h"

#include "app/World.h"
#include "enemy/Enemy.h"
#include "task/Maths.h"

// Applies one hit: the points are added on each hit, not just the last, and an enemy brought to
// exactly 0 fHP already counts as killed.
void CShot::Strike(CEnemy& enemy, float damage, int points, float panX) {
    enemy.iHitFlash = 1;
    enemy.fHP -= damage;
    g_pWorld->AddScore(points);
    if (enemy.fHP <= 0.0f) {
        enemy.iBonusIndex = 0;
    }
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeEnemyHit, PanFromX(panX));
        kit::PlaySound(g_pWorld->hSeEnemyHit, kit::PlayType::Once, true);
    }
}
