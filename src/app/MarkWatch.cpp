// A mark is judged on the frame its moment shows in the world: a new heroine, one more mid-boss
// holding the stage, the final boss or the shield appearing, a life fewer, one more continue taken.
#include "app/MarkWatch.h"

#include "app/World.h"
#include "app/WorldActors.h"
#include "enemy/Enemy.h"
#include "player/Player.h"

namespace {

constexpr int kFinalBossType = 45;

} // namespace

void CMarkWatch::Watch(int frame, const CWorld& world, std::vector<CReplayMark>& marks) {
    const CPlayer* player = world.pPlayer;
    if (player != nullptr && pPlayer == nullptr) {
        marks.push_back({frame, EReplayMark::Play});
    } else if (player != nullptr && player == pPlayer && player->iLife < iLife) {
        marks.push_back({frame, EReplayMark::LifeLost});
    }
    pPlayer = player;
    iLife = player != nullptr ? player->iLife : 0;

    const int midBosses = MidBossesHere(world);
    if (midBosses > iMidBosses) {
        marks.push_back({frame, EReplayMark::MidBoss});
    }
    iMidBosses = midBosses;

    const bool boss = FinalBoss(world) != nullptr;
    if (boss && !bBoss) {
        marks.push_back({frame, EReplayMark::Boss});
    }
    bBoss = boss;

    const bool shield = Shield(world) != nullptr;
    if (shield && !bShield) {
        marks.push_back({frame, EReplayMark::Rescue});
    }
    bShield = shield;

    if (world.ContinuesTaken > iContinues) {
        marks.push_back({frame, EReplayMark::Continue});
    }
    iContinues = world.ContinuesTaken;
}

// Mid-bosses are the enemies that hold the stage while they live, the final boss apart.
int CMarkWatch::MidBossesHere(const CWorld& world) {
    int count = 0;
    const CTaskList& enemies = *world.pEnemyList;
    for (const CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        const CEnemy& enemy = static_cast<const CEnemy&>(*task);
        count += enemy.iHoldsScript == 1 && enemy.iType != kFinalBossType ? 1 : 0;
    }
    return count;
}
