// A world with the heroine after her entry and still enemies to lock: her sight at full size is one
// frame of X away, and enemies stand where a test puts them.
#pragma once

#include <vector>

#include "PlayerFixture.h"
#include "enemy/Enemy01.h"
#include "weapon/EnemyLockOnTarget.h"
#include "weapon/LockOn.h"
#include "weapon/LockOnSight.h"
#include "weapon/SideWinder.h"

class LockOnFixture : public PlayerFixture {
protected:
    static constexpr int kStill = 0; // movement pattern 0 stands still
    static constexpr int kSmallGreen = 10;
    static constexpr int kLargeGreen = 30; // 230 hit points: four locks

    void SetUp() override {
        PlayerFixture::SetUp();
        SpawnAfterEntry();
    }

    CLockOnSight& Sight() { return *player_->pSight; }

    // An enemy that stands still at a world position on its plane; it is unarmed when green.
    static CEnemy01& Enemy(float x, float y, int type = kSmallGreen) {
        return *new CEnemy01(kit::Vec3{x, y, 400.0f}, nullptr, type, kStill);
    }

    // X held until the sight has reached full size, with nothing under it.
    void OpenSight() {
        Hold({kit::Key::X});
        FramesUntil([&] { return Sight().fScale == 1.0f; }, 60);
    }

    // The sight put on a screen point for the next frame, X still held.
    void AimSightAt(float x, float y) {
        Sight().fPos.x = x;
        Sight().fPos.y = y;
    }

    static std::vector<CLockOn*> Locks() { return TasksOf<CLockOn>(*World().pLockOn); }
    static std::vector<CEnemyLockOnTarget*> Markers() {
        return TasksOf<CEnemyLockOnTarget>(*World().pLockOn);
    }
    static std::vector<CSideWinder*> Missiles() { return TasksOf<CSideWinder>(*World().pSideWinder); }
};
