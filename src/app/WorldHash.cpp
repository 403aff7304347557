// What goes into the world hash: list sizes, scores, the pause flag, the random generator, the
// continues and the practice, the game's own menus, the positions, hit points and lives of whatever plays,
// the lock-on sight and missiles, the boss's event and the ending.
#include "app/WorldHash.h"

#include <cstring>
#include <type_traits>

#include "app/World.h"
#include "app/WorldActors.h"
#include "app/WorldListNames.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyMove.h"
#include "flow/Continue.h"
#include "flow/OptionsScreen.h"
#include "flow/PracticeScreen.h"
#include "flow/Title.h"
#include "player/Player.h"
#include "player/ShieldCEO.h"
#include "scene/Ending.h"
#include "scene/EndingInBlack.h"
#include "scene/EndingOutBlack.h"
#include "scene/EndingPct.h"
#include "scene/EndingStr.h"
#include "task/Maths.h"
#include "weapon/LockOnSight.h"
#include "weapon/SideWinder.h"

namespace {

class CFnv1a {
public:
    template <typename T> void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            hash_ = (hash_ ^ byte) * kPrime;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    static constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void AddListCounts(CFnv1a& hash, const CWorld& world) {
    for (const NamedTaskList& named : WorldListNames(world)) {
        hash.Add(named.list->Count());
    }
}

void AddFlowState(CFnv1a& hash, const CWorld& world) {
    hash.Add(world.Score);
    hash.Add(world.HiScore);
    hash.Add(world.PauseFlag);
    hash.Add(RandState());
}

// Continues and practice, while a game has them: a game with neither hashes as it always has, so
// the checks of runs recorded before they existed still hold.
void AddGameRules(CFnv1a& hash, const CWorld& world) {
    if (world.ContinuesTaken > 0) {
        hash.Add(world.ContinuesTaken);
        hash.Add(world.PointsSinceContinue);
    }
    if (const CContinue* screen = ContinueScreen(world)) {
        hash.Add(screen->Count);
        hash.Add(screen->Timer);
    }
    if (world.PracticePoint != 0) {
        hash.Add(world.PracticePoint);
        hash.Add(world.PracticeClock);
        // A practice started from the PRACTICE screen shows the best the player's disk holds when
        // it is watched, which the recording can't know: under the game's own menus it is shown,
        // not checked.
        if (world.GameMenus == 0) {
            hash.Add(world.PracticeBest);
        }
    }
}

// The game's own menus, under the rules that have them: the title's cursor, and the screens whose
// entries are the game's own (the stage's practice points, the OPTIONS pages) with their cursors.
// The SCORES and REPLAYS screens list what the player's disk holds, which a replay does not carry:
// that they are open is in the list counts, where their cursors are is not checked.
void AddMenus(CFnv1a& hash, const CWorld& world) {
    if (world.GameMenus == 0) {
        return;
    }
    hash.Add(world.ContinuesAllowed);
    hash.Add(world.WaitingForKey);
    if (const CTitle* title = TitleScreen(world)) {
        hash.Add(title->MenuShown);
        hash.Add(title->Cursor);
        hash.Add(title->Decided);
    }
    if (const CPracticeScreen* practice = PracticeScreen(world)) {
        hash.Add(practice->Menu.Cursor);
        hash.Add(practice->Decided);
        hash.Add(practice->FadeAlpha);
    }
    if (const COptionsScreen* options = OptionsScreen(world)) {
        hash.Add(options->Page);
        hash.Add(options->Menu.Cursor);
        hash.Add(options->Choosing);
        hash.Add(options->ChooseTimer);
        hash.Add(options->MusicPlaying);
    }
}

// The one place for whatever moves and can be hit: the heroine's position, hit point and lives,
// and each enemy's position and hit points are added here as they come to exist.
void AddActors(CFnv1a& hash, const CWorld& world) {
    hash.Add(world.PlayerHitPos.x);
    hash.Add(world.PlayerHitPos.y);
    hash.Add(world.PlayerHitPos.z);
    if (world.pPlayer != nullptr) {
        hash.Add(world.pPlayer->fPos);
        hash.Add(world.pPlayer->iLife);
        hash.Add(world.pPlayer->Invincible);
    }
    const CTaskList& enemies = *world.pEnemyList;
    for (const CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        const CEnemy& enemy = static_cast<const CEnemy&>(*task);
        hash.Add(enemy.fPos.x);
        hash.Add(enemy.fPos.y);
        hash.Add(enemy.fHP);
    }
}

// The lock-on weapon: the sight's place and which of its slots hold a lock, and where every missile
// flies, so a run that locks or steers differently is caught at its next check.
void AddLockOn(CFnv1a& hash, const CWorld& world) {
    if (world.pPlayer != nullptr && world.pPlayer->pSight != nullptr) {
        const CLockOnSight& sight = *world.pPlayer->pSight;
        hash.Add(sight.iActive);
        hash.Add(sight.fPos);
        for (const CLockOn* lock : sight.pLockOnSlot) {
            hash.Add(lock != nullptr ? 1 : 0);
        }
    }
    const CTaskList& missiles = *world.pSideWinder;
    for (const CTask* task = missiles.pSentinel->pNext; task != missiles.pSentinel; task = task->pNext) {
        const CSideWinder& missile = static_cast<const CSideWinder&>(*task);
        hash.Add(missile.fPos);
        hash.Add(missile.fHeading);
    }
}

// The final boss's stage and clock, and the shield's clock and fade, so a run whose event goes
// differently is caught even while the positions agree.
void AddBossEvent(CFnv1a& hash, const CWorld& world) {
    if (const CEnemy01* boss = FinalBoss(world)) {
        hash.Add(boss->iPattern);
        hash.Add(boss->pMove->fTime);
    }
    if (const CShieldCEO* shield = Shield(world)) {
        hash.Add(shield->fTime);
        hash.Add(shield->fAlpha);
        hash.Add(shield->End);
    }
    if (world.pPlayer != nullptr) {
        hash.Add(world.pPlayer->eventflag);
        hash.Add(world.pPlayer->centerflag);
    }
}

// The ending: its clocks and skip, every text's place and opacity, every picture's course and the
// black covers, so a run whose ending drifts or skips differently is caught too.
void AddEnding(CFnv1a& hash, const CWorld& world) {
    if (const CEnding* ending = Ending(world)) {
        hash.Add(ending->fPictTime);
        hash.Add(ending->fCreditTime);
        hash.Add(ending->Skipped);
    }
    const CTaskList& texts = *world.pEndingStrList;
    for (const CTask* task = texts.pSentinel->pNext; task != texts.pSentinel; task = task->pNext) {
        if (const auto* text = dynamic_cast<const CEndingStr*>(task)) {
            hash.Add(text->fY);
            hash.Add(text->fAlpha);
        } else if (const auto* in = dynamic_cast<const CEndingInBlack*>(task)) {
            hash.Add(in->fAlpha);
        } else if (const auto* out = dynamic_cast<const CEndingOutBlack*>(task)) {
            hash.Add(out->fAlpha);
        }
    }
    const CTaskList& pictures = *world.pEndingPctList;
    for (const CTask* task = pictures.pSentinel->pNext; task != pictures.pSentinel; task = task->pNext) {
        if (const auto* picture = dynamic_cast<const CEndingPct*>(task)) {
            hash.Add(picture->iKind);
            hash.Add(picture->fSlide);
            hash.Add(picture->fScale);
            hash.Add(picture->fAlpha);
        }
    }
}

} // namespace

uint64_t WorldHash(const CWorld& world) {
    CFnv1a hash;
    AddListCounts(hash, world);
    AddFlowState(hash, world);
    AddGameRules(hash, world);
    AddMenus(hash, world);
    AddActors(hash, world);
    AddLockOn(hash, world);
    AddBossEvent(hash, world);
    AddEnding(hash, world);
    return hash.Value();
}
