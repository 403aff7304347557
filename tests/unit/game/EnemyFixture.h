// A world for enemy tests: enemies made as the stage script makes them, the heroine's hit point
// placed by hand, and the tasks of a list read back by their class.
#pragma once

#include <cmath>
#include <vector>

#include "GameFixture.h"
#include "effect/Bullet.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyAttack.h"
#include "enemy/EnemyMove.h"

class EnemyFixture : public GameFixture {
protected:
    static CEnemy01* Spawn(float x, float y, int type, int pattern) {
        return new CEnemy01(kit::Vec3{x, y, 400.0f}, nullptr, type, pattern);
    }

    // The heroine's hit point, in the world and on the screen, as she would publish it.
    static void PlayerHitAt(float x, float y) {
        World().PlayerHitPos = kit::Vec3{x, y, 410.0f};
        World().PlayerHitScrPos = kit::WorldToScreen(World().PlayerHitPos);
    }

    // The straight bullets only, not the lasers that share their list.
    static std::vector<CBullet*> Bullets() {
        std::vector<CBullet*> plain;
        for (CBullet* bullet : TasksOf<CBullet>(*World().pEnemyBulletList)) {
            if (bullet->iKind == 0 || bullet->iKind == 1) {
                plain.push_back(bullet);
            }
        }
        return plain;
    }

    // Seconds of play as the enemies' update pass runs them.
    static void MoveEnemies(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / World().OneFrameTime));
        for (int i = 0; i < frames; ++i) {
            World().pEnemyList->Move();
        }
    }

    // A heading difference folded into (-180, 180].
    static float AngleBetween(float a, float b) {
        float d = std::fmod(a - b, 360.0f);
        if (d > 180.0f) {
            d -= 360.0f;
        } else if (d <= -180.0f) {
            d += 360.0f;
        }
        return d;
    }
};
