// The enemy base: what the type code's tens and units digits select, the screen projection and hit
// square, and the release of every lock-on weapon's hold on the enemy.
#include "enemy/Enemy.h"

#include <algorithm>

#include "app/World.h"
#include "enemy/EnemyGauge.h"
#include "flow/Script.h"
#include "player/Player.h"
#include "task/Maths.h"
#include "weapon/EnemyLockOnTarget.h"
#include "weapon/LockOn.h"
#include "weapon/LockOnSight.h"
#include "weapon/SideWinder.h"

namespace {

constexpr float kEnemyPlaneZ = 410.0f;

// What the tens digit of the type code selects: the size class.
struct SizeClass {
    float size;    // body radius, world units
    float hitSize; // hit radius, screen pixels
    float hp;
    int score;
    int lockEnable;
    bool gauge;
};

SizeClass SizeClassOf(int tens) {
    const float root2 = Sqrt(2.0f);
    switch (tens) {
    case 0:
        return {6.0f / root2, 40.0f / root2, 10.0f, 50, 0, false};
    case 1:
        return {6.0f, 40.0f, 50.0f, 100, 1, false};
    case 2:
        return {6.0f * root2, 40.0f * root2, 110.0f, 500, 1, false};
    case 3:
        return {12.0f, 80.0f, 230.0f, 1000, 1, true};
    case 4:
        return {24.0f, 160.0f, 5990.0f, 100, 1, true};
    default:
        return {6.0f, 40.0f, 130.0f, 100, 1, false};
    }
}

kit::Color ColourOfUnits(int units) {
    switch (units) {
    case 1:
        return kit::MakeColor(0, 0, 255);
    case 2:
        return kit::MakeColor(255, 0, 0);
    case 3:
        return kit::MakeColor(255, 255, 0);
    case 4:
        return kit::MakeColor(255, 0, 255);
    case 5:
        return kit::MakeColor(255, 127, 0);
    default:
        return kit::MakeColor(0, 255, 0);
    }
}

} // namespace

CEnemy::CEnemy(const kit::Vec3& pos, CEnemyFormation* pFormation, int iType, int iPattern)
    : CMover(g_pWorld->pEnemyList), fPos{pos.x, pos.y, kEnemyPlaneZ}, iStageLine(g_pWorld->MakerLine),
      iPattern(iPattern), iType(iType), pFormation(pFormation) {
    scrPos = kit::WorldToScreen(fPos);
    scrHitPos = scrPos;
    ApplySizeClass();
    ApplyStanding();
    SetAttackKind();
    iLockMax = std::min(16, static_cast<int>(Ceil(fHP / 60.0f)));
}

CEnemy::~CEnemy() {
    // A mid-boss or boss let the stage wait; the clock runs again once the last of them is gone.
    if (iHoldsScript == 1 && g_pWorld->pScript != nullptr) {
        g_pWorld->pScript->ReleaseBossHold();
    }
    delete pGauge;
}

void CEnemy::ApplySizeClass() {
    const SizeClass row = SizeClassOf(TensDigit());
    fSize = row.size;
    fHitSize = row.hitSize;
    fHP = row.hp;
    iScore = row.score;
    iLockEnable = row.lockEnable;
    if (row.gauge) {
        pGauge = new CEnemyGauge(fHP);
    }
}

void CEnemy::ApplyStanding() {
    iColor = ColourOfUnits(UnitsDigit());
    switch (UnitsDigit()) {
    case 3:
        SetBossHitPoints(1810.0f);
        iScore = 10000;
        break;
    case 4:
        SetBossHitPoints(3010.0f);
        iScore = 50000;
        break;
    case 5:
        SetBossHitPoints(9010.0f);
        iScore = 10000;
        break;
    default:
        break;
    }
}

// Mid-bosses and bosses: their own hit points, and the stage waits until they are gone.
void CEnemy::SetBossHitPoints(float hp) {
    fHP = hp;
    if (pGauge != nullptr) {
        pGauge->Refill(hp);
    }
    if (g_pWorld->pScript != nullptr) {
        g_pWorld->pScript->HoldForBoss();
        iHoldsScript = 1;
    }
}

void CEnemy::SetAttackKind() {
    const int t = TensDigit();
    const int u = UnitsDigit();
    iAttack = 0;
    if (u == 1 && t == 1) {
        iAttack = 1;
    } else if (u == 1 && (t == 2 || t == 3)) {
        iAttack = 2;
    } else if (u == 2 && t == 1) {
        iAttack = 4;
    } else if (u == 2 && t == 2) {
        iAttack = 3;
    } else if (u == 2 && t == 3) {
        iAttack = 5;
    }
}

void CEnemy::UpdateScreenPos() {
    scrPos = kit::WorldToScreen(fPos);
    scrHitPos = scrPos;
    const float d = fHitSize / Sqrt(2.0f); // the square inscribed in the hit circle
    iHitRect[0] = static_cast<int>(scrHitPos.x - d);
    iHitRect[1] = static_cast<int>(scrHitPos.y - d);
    iHitRect[2] = static_cast<int>(scrHitPos.x + d);
    iHitRect[3] = static_cast<int>(scrHitPos.y + d);
}

CEnemy* CEnemy::FirstTouching(const int rect[4]) {
    const CTaskList& list = *g_pWorld->pEnemyList;
    for (CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        CEnemy* enemy = static_cast<CEnemy*>(task);
        const int* e = enemy->iHitRect;
        if (enemy->iHitEnable == 1 && e[0] < rect[2] && e[2] > rect[0] && e[1] < rect[3] && e[3] > rect[1]) {
            return enemy;
        }
    }
    return nullptr;
}

void CEnemy::ReleaseLocks() {
    ReleaseSightLocks();
    ReleaseSideWinders();
    ReleaseLockOnTarget();
    iLockNum = 0;
}

// Every slot of the heroine's sight whose lock aims at this enemy is emptied, its lock ends, and the
// enemy takes one off its lock count.
void CEnemy::ReleaseSightLocks() {
    const CPlayer* player = g_pWorld->pPlayer;
    if (player == nullptr || player->pSight == nullptr) {
        return;
    }
    CLockOnSight& sight = *player->pSight;
    for (int s = 0; s < CLockOnSight::kSlots; ++s) {
        if (sight.pLockOnSlot[s] != nullptr && sight.pLockOnSlot[s]->pTarget == this) {
            sight.EmptySlot(s);
            iLockNum -= 1;
        }
    }
}

// Every missile aimed at this enemy loses its target and flies on straight; each carried a lock.
void CEnemy::ReleaseSideWinders() {
    const CTaskList& list = *g_pWorld->pSideWinder;
    for (CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        CSideWinder& missile = static_cast<CSideWinder&>(*task);
        if (missile.pTarget == this) {
            missile.pTarget = nullptr;
            iLockNum -= 1;
        }
    }
}

// The marker ends on its next move; neither side points at the other any more.
void CEnemy::ReleaseLockOnTarget() {
    if (pLockOnTarget != nullptr) {
        pLockOnTarget->pTarget = nullptr;
        pLockOnTarget = nullptr;
    }
}
