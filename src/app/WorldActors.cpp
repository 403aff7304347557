// The boss is told from other enemies by its type code; formations are enemies too, so only an
// ordinary enemy counts.
#include "app/WorldActors.h"

#include "app/World.h"
#include "enemy/Enemy01.h"
#include "flow/Continue.h"
#include "flow/OptionsScreen.h"
#include "flow/PracticeScreen.h"
#include "flow/ReplaysScreen.h"
#include "flow/ScoresScreen.h"
#include "flow/Title.h"
#include "player/ShieldCEO.h"
#include "scene/Ending.h"

namespace {

// Searches the world's task lists and returns the first task of the wanted class as a read-only
// pointer, or null when there is none. The lists are rings closed by a sentinel: a walk starts at
// the sentinel's pNext and stops on meeting it again, so an empty list ends at once. No result is
// remembered between calls, so every call searches afresh.
constexpr int kFinalBoss = 45;

// The lists searched this way may mix classes, so dynamic_cast picks out the match: it gives null
// for a task that is not a T, and the walk goes on.
template <typename T> const T* FirstOf(const CTaskList& list) {
    for (const CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        if (const auto* found = dynamic_cast<const T*>(task)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

const CEnemy01* FinalBoss(const CWorld& world) {
    const CTaskList& list = *world.pEnemyList;
    for (const CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        const CEnemy01* enemy = dynamic_cast<const CEnemy01*>(task);
        // The null test has to come first, since a task that is not a CEnemy01 has no iType to
        // read.
        if (enemy != nullptr && enemy->iType == kFinalBoss) {
            return enemy;
        }
    }
    return nullptr;
}

const CShieldCEO* Shield(const CWorld& world) {
    const CTaskList& list = *world.pShieldCEOList;
    const CTask* first = list.pSentinel->pNext;
    // The cast is unchecked, so this list must hold nothing but shields. The sentinel test keeps
    // an empty list from passing its sentinel off as one.
    return first != list.pSentinel ? static_cast<const CShieldCEO*>(first) : nullptr;
}

const CEnding* Ending(const CWorld& world) {
    const CTaskList& list = *world.pSystemListList;
    for (const CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        if (const auto* ending = dynamic_cast<const CEnding*>(task)) {
            return ending;
        }
    }
    return nullptr;
}

const CContinue* ContinueScreen(const CWorld& world) {
    return FirstOf<CContinue>(*world.pGameSystemList);
}

const CTitle* TitleScreen(const CWorld& world) {
    return FirstOf<CTitle>(*world.pSystemListList);
}

const CPracticeScreen* PracticeScreen(const CWorld& world) {
    return FirstOf<CPracticeScreen>(*world.pGameSystemList);
}

const CReplaysScreen* ReplaysScreen(const CWorld& world) {
    return FirstOf<CReplaysScreen>(*world.pGameSystemList);
}

const CScoresScreen* ScoresScreen(const CWorld& world) {
    return FirstOf<CScoresScreen>(*world.pGameSystemList);
}

const COptionsScreen* OptionsScreen(const CWorld& world) {
    return FirstOf<COptionsScreen>(*world.pGameSystemList);
}
