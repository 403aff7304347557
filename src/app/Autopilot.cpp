// How the autopilot plays. Menus: a press of Z every half second, with Up held where the cursor
// stops at the top (the pause, the old title), chooses START or PLAY; the title's wrapping menu has
// START where its cursor starts.
// Play: nine ways to fly (still or eight directions) are each followed twenty frames ahead against
// every bullet, laser head and enemy body moving as it moves now; the safest way that also brings
// her toward a firing line on an enemy wins. Fire is always held. X is held only while standing
// still is safe: the sight is steered to the nearest enemy that can take another lock and let go
// once enough are locked or danger comes.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/World.h"
#include "app/WorldActors.h"
#include "effect/Bullet.h"
#include "enemy/Enemy.h"
#include "flow/Title.h"
#include "player/Player.h"
#include "player/ShieldCEO.h"
#include "task/Maths.h"
#include "weapon/HomingLaser.h"
#include "weapon/LockOnSight.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kSafe = 1000.0f;
const int kStepX[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
const int kStepY[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1}; // world y: +1 is up on screen

uint32_t Bit(kit::Key key) {
    return 1u << static_cast<int>(key);
}

// The controller counts too: between the headings and the first picture the ending shows nothing.
bool EndingRuns(const CWorld& world) {
    return Ending(world) != nullptr || world.pEndingStrList->Count() > 0 || world.pEndingPctList->Count() > 0;
}

} // namespace

CAutopilot::CAutopilot(unsigned seed) : random_(seed) {
    homeX_ = std::uniform_real_distribution<float>(345.0f, 375.0f)(random_);
    caution_ = std::uniform_real_distribution<float>(6.0f, 14.0f)(random_);
    lockThreshold_ = std::uniform_int_distribution<int>(4, 10)(random_);
}

uint32_t CAutopilot::Keys(const CWorld& world) {
    ++frame_;
    const CPlayer* player = world.pPlayer;
    if (player == nullptr || player->Dead == 1) {
        return MenuKeys(world);
    }
    return PlayKeys(world, *player);
}

// Menus and screens: the ending plays to its end; everything else is answered by Z, with Up held
// but on the title's wrapping menu, where Up would take the cursor round to EXIT.
uint32_t CAutopilot::MenuKeys(const CWorld& world) {
    lockFrames_ = 0;
    if (EndingRuns(world)) {
        return 0;
    }
    if (frame_ % 30 >= 2) {
        return 0;
    }
    const bool wrappingTitle =
        world.GameMenus == 1 &&
        dynamic_cast<const CTitle*>(world.pSystemListList->pSentinel->pNext) != nullptr;
    return wrappingTitle ? Bit(kit::Key::Z) : Bit(kit::Key::Z) | Bit(kit::Key::Up);
}

uint32_t CAutopilot::PlayKeys(const CWorld& world, const CPlayer& player) {
    const kit::Vec3 beside =
        kit::WorldToScreen({player.fHitPos.x + 1.0f, player.fHitPos.y, player.fHitPos.z});
    const float pixelsPerUnit = beside.x - player.scrHitPos.x;
    GatherThreats(world, player);
    float clearance = 0.0f;
    const int direction = ChooseDirection(world, player, pixelsPerUnit, &clearance);
    const float still = Clearance(player, {0, kHorizon}, pixelsPerUnit, nullptr);
    uint32_t keys = Bit(kit::Key::Z);
    const uint32_t lockKeys = LockOnKeys(world, player, still);
    if (lockKeys != 0) {
        return keys | lockKeys;
    }
    if (kStepX[direction] > 0) {
        keys |= Bit(kit::Key::Right);
    } else if (kStepX[direction] < 0) {
        keys |= Bit(kit::Key::Left);
    }
    if (kStepY[direction] > 0) {
        keys |= Bit(kit::Key::Up);
    } else if (kStepY[direction] < 0) {
        keys |= Bit(kit::Key::Down);
    }
    // The companions slow her: only when nothing is near.
    if (clearance > 60.0f) {
        keys |= Bit(kit::Key::C);
    }
    return keys;
}

// Under a standing shield the bullets and lasers are caught long before they reach her; only the
// enemies' bodies count then.
void CAutopilot::GatherThreats(const CWorld& world, const CPlayer& player) {
    threatCount_ = 0;
    const float dt = world.OneFrameTime;
    const bool shielded = player.pShield != nullptr && player.pShield->fTime >= 11.0f;
    const CTaskList& bullets = *world.pEnemyBulletList;
    for (const CTask* task = shielded ? bullets.pSentinel : bullets.pSentinel->pNext;
         task != bullets.pSentinel; task = task->pNext) {
        const CBullet& bullet = static_cast<const CBullet&>(*task);
        if (bullet.iCanHit != 1 || bullet.iHit == 1 || threatCount_ == kMaxThreats) {
            continue;
        }
        if (const CHomingLaser* head = dynamic_cast<const CHomingLaser*>(&bullet)) {
            const float a = head->HomingAngle * kRadiansPerDegree;
            const float step = head->fSegSpeed * dt;
            threats_[threatCount_++] = {bullet.fPos.x, bullet.fPos.y, Cos(a) * step,
                                        Sin(a) * step, 18.0f,         18.0f};
        } else {
            threats_[threatCount_++] = {bullet.fPos.x,  bullet.fPos.y, bullet.fVel[0],
                                        bullet.fVel[1], 9.0f,          9.0f};
        }
    }
    // Formations and timelines move their enemies themselves: the step since last frame tells.
    seen_.clear();
    const CTaskList& enemies = *world.pEnemyList;
    for (const CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        const CEnemy& enemy = static_cast<const CEnemy&>(*task);
        const Sighting sighting{enemy.iType, enemy.iCount, enemy.scrHitPos.x, enemy.scrHitPos.y};
        seen_.push_back(sighting);
        const kit::Vec3 step = StepOf(sighting);
        if (enemy.iHitEnable != 1 || enemy.fHitSize <= 0.0f || threatCount_ == kMaxThreats) {
            continue;
        }
        const float half = enemy.fHitSize / Sqrt(2.0f) + 7.0f;
        threats_[threatCount_++] = {enemy.scrHitPos.x, enemy.scrHitPos.y, step.x, step.y, half, half};
    }
    lastSeen_.swap(seen_);
}

kit::Vec3 CAutopilot::StepOf(const Sighting& now) const {
    const Sighting* same = nullptr;
    float nearest = 60.0f; // no enemy moves further in a frame
    for (const Sighting& last : lastSeen_) {
        const float d = std::fabs(now.x - last.x) + std::fabs(now.y - last.y);
        if (last.type == now.type && last.count + 1 == now.count && d < nearest) {
            nearest = d;
            same = &last;
        }
    }
    return same != nullptr ? kit::Vec3{now.x - same->x, now.y - same->y, 0.0f} : kit::Vec3{};
}

// Her hit point follows the plan, held in her play box; every threat keeps its present step. The box
// of a touch widens a little with time, for what can't be foreseen.
float CAutopilot::Clearance(const CPlayer& player, Plan plan, float pixelsPerUnit, kit::Vec3* end) const {
    const int d = plan.direction;
    const float stride = player.fSpeed * g_pWorld->OneFrameTime;
    const float diagonal = kStepX[d] != 0 && kStepY[d] != 0 ? 1.0f / Sqrt(2.0f) : 1.0f;
    float x = player.fPos.x;
    float y = player.fPos.y;
    float lowest = kSafe;
    for (int t = 1; t <= kHorizon; ++t) {
        const float moving = t <= plan.frames ? 1.0f : 0.0f;
        x = std::clamp(x + moving * static_cast<float>(kStepX[d]) * stride * diagonal, 335.0f, 465.0f);
        y = std::clamp(y + moving * static_cast<float>(kStepY[d]) * stride * diagonal, 238.0f, 338.0f);
        const float sx = player.scrHitPos.x + (x - player.fPos.x) * pixelsPerUnit;
        const float sy = player.scrHitPos.y - (y - player.fPos.y) * pixelsPerUnit;
        const float widen = 0.4f * static_cast<float>(t);
        for (int i = 0; i < threatCount_; ++i) {
            const Threat& threat = threats_[i];
            const float tx = threat.x + threat.vx * static_cast<float>(t);
            const float ty = threat.y + threat.vy * static_cast<float>(t);
            const float c =
                std::max(std::fabs(tx - sx) - threat.halfX, std::fabs(ty - sy) - threat.halfY) - widen;
            lowest = std::min(lowest, c);
        }
    }
    if (end != nullptr) {
        *end = {player.scrHitPos.x + (x - player.fPos.x) * pixelsPerUnit,
                player.scrHitPos.y - (y - player.fPos.y) * pixelsPerUnit, 0.0f};
    }
    return lowest;
}

// The safest plan if none is safe enough; otherwise the one among the safe that ends nearest the
// goal. Each direction is tried held for the whole horizon and for a short dodge.
int CAutopilot::ChooseDirection(const CWorld& world, const CPlayer& player, float pixelsPerUnit,
                                float* clearance) {
    const kit::Vec3 goal = Goal(world, player, pixelsPerUnit);
    int best = 0;
    float bestScore = -1e9f;
    float bestClearance = 0.0f;
    for (int d = 0; d < kDirections; ++d) {
        for (const int frames : {kHorizon, kHorizon / 3}) {
            kit::Vec3 end;
            const float c = Clearance(player, {d, frames}, pixelsPerUnit, &end);
            const float distance = std::hypot(end.x - goal.x, end.y - goal.y);
            const float score = c >= caution_ ? 10000.0f - distance : c;
            if (score > bestScore) {
                best = d;
                bestScore = score;
                bestClearance = c;
            }
        }
    }
    *clearance = bestClearance;
    return best;
}

// On the firing line of the nearest enemy in front that can be hit, from her waiting place; the
// middle of her box when nothing is there.
kit::Vec3 CAutopilot::Goal(const CWorld& world, const CPlayer& player, float pixelsPerUnit) const {
    kit::Vec3 goal{player.scrHitPos.x + (homeX_ - player.fPos.x) * pixelsPerUnit, 300.0f, 0.0f};
    float nearest = 1e9f;
    const CTaskList& enemies = *world.pEnemyList;
    for (const CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        const CEnemy& enemy = static_cast<const CEnemy&>(*task);
        const float ahead = enemy.scrHitPos.x - player.scrHitPos.x;
        if (enemy.iHitEnable != 1 || ahead < 40.0f || enemy.scrHitPos.x > 800.0f ||
            enemy.scrHitPos.y < 0.0f || enemy.scrHitPos.y > 600.0f) {
            continue;
        }
        if (ahead < nearest) {
            nearest = ahead;
            goal.y = enemy.scrHitPos.y + 9.0f; // her middle shot flies 9 pixels above her hit point
        }
    }
    return goal;
}

bool CAutopilot::WorthLocking(const CWorld& world) const {
    int room = 0;
    const CTaskList& enemies = *world.pEnemyList;
    for (const CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        const CEnemy& enemy = static_cast<const CEnemy&>(*task);
        const kit::Vec3& p = enemy.scrHitPos;
        if (enemy.iLockEnable == 1 && p.x > 0.0f && p.x < 800.0f && p.y > 60.0f && p.y < 600.0f) {
            room += std::max(enemy.iLockMax - enemy.iLockNum, 0);
        }
    }
    return room >= lockThreshold_;
}

// While X is held she stands still and the arrows steer the sight to the nearest enemy with room
// for a lock; the sight is let go once it holds enough, finds nothing more, or staying still gets
// dangerous.
uint32_t CAutopilot::LockOnKeys(const CWorld& world, const CPlayer& player, float stillClearance) {
    const CLockOnSight* sight = player.pSight;
    if (lockCooldown_ > 0) {
        --lockCooldown_;
    }
    if (sight == nullptr) {
        return 0;
    }
    const bool locking = sight->iActive == 1;
    const bool safe = stillClearance > caution_ + 10.0f;
    if (!locking && (!safe || lockCooldown_ > 0 || !WorthLocking(world))) {
        return 0;
    }
    ++lockFrames_;
    const CEnemy* target = nullptr;
    float nearest = 1e9f;
    const CTaskList& enemies = *world.pEnemyList;
    for (const CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        const CEnemy& enemy = static_cast<const CEnemy&>(*task);
        const kit::Vec3& p = enemy.scrHitPos;
        if (enemy.iLockEnable != 1 || enemy.iLockNum >= enemy.iLockMax || p.x < 0.0f || p.x > 800.0f ||
            p.y < 60.0f || p.y > 600.0f) {
            continue;
        }
        const float d = std::hypot(p.x - sight->fPos.x, p.y - sight->fPos.y);
        if (d < nearest) {
            nearest = d;
            target = &enemy;
        }
    }
    const int locks = sight->CountLocks();
    const bool enough = locks >= 16 || (target == nullptr && locks > 0) || lockFrames_ > 120;
    if (!safe || enough || (target == nullptr && lockFrames_ > 20)) {
        lockFrames_ = 0;
        lockCooldown_ = 40;
        return 0;
    }
    uint32_t keys = Bit(kit::Key::X);
    if (target != nullptr) {
        const float dx = target->scrHitPos.x - sight->fPos.x;
        const float dy = target->scrHitPos.y - sight->fPos.y;
        if (dx > 12.0f) {
            keys |= Bit(kit::Key::Right);
        } else if (dx < -12.0f) {
            keys |= Bit(kit::Key::Left);
        }
        if (dy > 12.0f) {
            keys |= Bit(kit::Key::Down);
        } else if (dy < -12.0f) {
            keys |= Bit(kit::Key::Up);
        }
    }
    return keys;
}
