// The list table: names spelled exactly as the world's fields, so traces read like the code.
#include "app/WorldListNames.h"

#include "app/World.h"

// Pairs each task-list pointer of the given world with its field's name and returns the table by
// value. The pointers are copied as they stand at the call, so a table kept after the world
// replaces or frees a list still holds the old address.
std::array<NamedTaskList, 21> WorldListNames(const CWorld& world) {
    // The size 21 is fixed in the type: one entry too many fails to compile, but one too few
    // compiles and leaves a last element with null name and list.
    return {{{"pPlayerList", world.pPlayerList},
             {"pPlayerEffectList", world.pPlayerEffectList},
             {"pPlayerCrashList", world.pPlayerCrashList},
             {"pShieldCEOList", world.pShieldCEOList},
             {"pSideWinder", world.pSideWinder},
             {"pSideWinderSmoke", world.pSideWinderSmoke},
             {"pSideWinderExplode", world.pSideWinderExplode},
             {"pSystemListList", world.pSystemListList},
             {"pLockOn", world.pLockOn},
             {"pLockOnSightList", world.pLockOnSightList},
             {"pShotList", world.pShotList},
             {"pEnemyList", world.pEnemyList},
             {"pEnemyEntryList", world.pEnemyEntryList},
             {"pEnemyBulletList", world.pEnemyBulletList},
             {"pBreakEffectList", world.pBreakEffectList},
             {"pBackGroundList", world.pBackGroundList},
             {"pShotSparkList", world.pShotSparkList},
             {"pEndingStrList", world.pEndingStrList},
             {"pEndingPctList", world.pEndingPctList},
             {"pGameSystemList", world.pGameSystemList},
             {"pScoreList", world.pScoreList}}};
}
