// The sight's frame: launch on release, or grow, spin, steer, tick and lock while X is held, or rest
// on the heroine; its slots are emptied through one door so no lock outlives its slot or vice versa.
#include "weapon/LockOnSight.h"

#include <algorithm>
#include <cstdint>

#include "app/Globals.h"
#include "app/World.h"
#include "enemy/Enemy.h"
#include "player/Player.h"
#include "task/Maths.h"
#include "weapon/EnemyLockOnTarget.h"
#include "weapon/LockOn.h"
#include "weapon/SideWinder.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kGrowthPerSecond = 5.0f;  // full size in 0.2 s
constexpr float kTurnsPerSecond = 360.0f; // the inner reticle, degrees per second
constexpr float kSightImageSize = 201.0f; // the outer ring's picture: its circle is the catch circle
constexpr float kTickInterval = 0.1f;     // the sight ticks about ten times a second
constexpr float kLockWait = 0.2f;         // the same enemy can take its next lock after this

} // namespace

CLockOnSight::CLockOnSight(CPlayer* owner, const kit::Vec3& pos)
    : CMover(g_pWorld->pLockOnSightList), fPos(pos), pOwner(owner) {}

CLockOnSight::~CLockOnSight() {
    pOwner = nullptr;
    ReleaseAll();
}

int CLockOnSight::Move() {
    if (pOwner == nullptr) {
        ReleaseAll();
        g_pWorld->LockOnCount = 0;
        return 0;
    }
    if (iActive == 0 && CountLocks() > 0) {
        Launch();
    }
    if (iActive == 1) {
        const float dt = g_pWorld->OneFrameTime;
        fAngle += dt * kTurnsPerSecond;
        fScale = std::min(fScale + dt * kGrowthPerSecond, 1.0f);
        ReadKeys();
        Steer();
        Tick();
        Acquire();
    } else {
        fAngle = 0.0f;
        fScale = 0.0f;
        fPos = pOwner->scrHitPos;
    }
    g_pWorld->LockOnCount = CountLocks();
    return 1;
}

void CLockOnSight::ReadKeys() {
    iKeyUp = kit::KeyDown(kit::Key::Up) ? 1 : 0;
    iKeyDown = kit::KeyDown(kit::Key::Down) ? 1 : 0;
    iKeyRight = kit::KeyDown(kit::Key::Right) ? 1 : 0;
    iKeyLeft = kit::KeyDown(kit::Key::Left) ? 1 : 0;
}

// Down beats up and right beats left; a diagonal keeps the sight's speed. The centre may sit on the
// screen's edge.
void CLockOnSight::Steer() {
    const float stride = fSpeed * g_pWorld->OneFrameTime;
    float dx = 0.0f;
    float dy = 0.0f;
    if (iKeyUp == 1) {
        dy = -stride;
    }
    if (iKeyDown == 1) {
        dy = stride;
    }
    if (iKeyLeft == 1) {
        dx = -stride;
    }
    if (iKeyRight == 1) {
        dx = stride;
    }
    if (dx != 0.0f && dy != 0.0f) {
        dx /= Sqrt(2.0f);
        dy /= Sqrt(2.0f);
    }
    fPos.x = std::clamp(fPos.x + dx, 0.0f, 800.0f);
    fPos.y = std::clamp(fPos.y + dy, 0.0f, 600.0f);
}

void CLockOnSight::Tick() {
    if (fSoundTimer > kTickInterval) {
        if (g_pWorld->SoundOn == 1) {
            kit::SetSoundPan(g_pWorld->hSeLockOnSight, PanFromX(fPos.x));
            kit::PlaySound(g_pWorld->hSeLockOnSight, kit::PlayType::Once, true);
        }
        fSoundTimer = 0.0f;
    }
    fSoundTimer += g_pWorld->OneFrameTime;
}

float CLockOnSight::CatchRadius() const {
    return fScale * kSightImageSize * 0.5f;
}

// Every lockable enemy strictly inside the circle takes one lock this frame, while it has room for
// another lock, its wait is over and a slot is free.
void CLockOnSight::Acquire() {
    const float r = CatchRadius();
    const CTaskList& enemies = *g_pWorld->pEnemyList;
    for (CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        CEnemy& enemy = static_cast<CEnemy&>(*task);
        if (enemy.iLockEnable == 0) {
            continue;
        }
        const float dx = enemy.scrHitPos.x - fPos.x;
        const float dy = enemy.scrHitPos.y - fPos.y;
        const float distance2 = dx * dx + dy * dy;
        if (!(distance2 < r * r) || enemy.iLockNum >= enemy.iLockMax || enemy.fLockWait >= 0.0f) {
            continue;
        }
        const int slot = FindFreeSlot();
        if (slot >= 0) {
            LockEnemy(enemy, slot);
        }
    }
}

// The first lock on an enemy also marks it; the marker then draws that lock's converging rings.
void CLockOnSight::LockEnemy(CEnemy& enemy, int slot) {
    CLockOn* lock = new CLockOn(&enemy, this, slot);
    pLockOnSlot[slot] = lock;
    if (enemy.pLockOnTarget == nullptr) {
        enemy.pLockOnTarget = new CEnemyLockOnTarget(&enemy, slot);
        lock->iDrawRing = 0;
    }
    enemy.fLockWait = kLockWait;
    enemy.iLockNum += 1;
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeLockOn, PanFromX(enemy.scrHitPos.x));
        kit::PlaySound(g_pWorld->hSeLockOn, kit::PlayType::Once, true);
    }
}

int CLockOnSight::CountLocks() const {
    return static_cast<int>(std::count_if(std::begin(pLockOnSlot), std::end(pLockOnSlot),
                                          [](const CLockOn* lock) { return lock != nullptr; }));
}

int CLockOnSight::FindFreeSlot() const {
    for (int s = 0; s < kSlots; ++s) {
        if (pLockOnSlot[s] == nullptr) {
            return s;
        }
    }
    return -1;
}

void CLockOnSight::Launch() {
    for (int s = 0; s < kSlots; ++s) {
        const CLockOn* lock = pLockOnSlot[s];
        if (lock != nullptr && lock->pTarget != nullptr) {
            new CSideWinder(lock->pTarget, pOwner->scrHitPos, s);
        }
    }
    ReleaseAll();
}

void CLockOnSight::EmptySlot(int s) {
    CLockOn* lock = pLockOnSlot[s];
    if (lock != nullptr) {
        lock->pTarget = nullptr;
        lock->pSight = nullptr;
    }
    pLockOnSlot[s] = nullptr;
}

void CLockOnSight::ReleaseAll() {
    for (int s = 0; s < kSlots; ++s) {
        EmptySlot(s);
    }
    g_pWorld->LockOnCount = CountLocks();
}

// The enemies keep their lock counts: the crash ends the game for them too, or they are released
// by their own going.
void CLockOnSight::DropAll() {
    for (int s = 0; s < kSlots; ++s) {
        CLockOn* lock = pLockOnSlot[s];
        if (lock == nullptr) {
            continue;
        }
        CEnemy* target = lock->pTarget;
        if (target != nullptr && target->pLockOnTarget != nullptr) {
            target->pLockOnTarget->pTarget = nullptr;
            target->pLockOnTarget = nullptr;
        }
        EmptySlot(s);
    }
    g_pWorld->LockOnCount = CountLocks();
}

void CLockOnSight::Draw() {
    const int x = static_cast<int>(fPos.x);
    const int y = static_cast<int>(fPos.y);
    if (iActive == 1) {
        kit::DrawImageRotated(x, y, fScale, 0.0, g_pWorld->hImgLockOnSight01, true);
        kit::DrawImageRotated(x, y, fScale, fAngle * kRadiansPerDegree, g_pWorld->hImgLockOnSight02, true);
    }
    if (g_pWorld->DebugView == 1) {
        DrawDebug();
    }
}

// The catch circle and, on the right, which enemy each held slot points at.
void CLockOnSight::DrawDebug() const {
    const kit::Color white = g_pWorld->ColorWhite;
    for (int i = 0; i < kSlots; ++i) {
        const int y = 10 + 11 * i;
        kit::DrawCircle(static_cast<int>(fPos.x), static_cast<int>(fPos.y), static_cast<int>(CatchRadius()),
                        white, false, 1);
        if (pLockOnSlot[i] != nullptr) {
            kit::DrawTextF(600, y, g_hFontDefault, white, "%d=%x", i,
                           static_cast<unsigned>(reinterpret_cast<uintptr_t>(pLockOnSlot[i]->pTarget)));
        }
    }
}
