// How the autopilot plays. Menus: a press of Z every half second, with Up held where the cursor
// stops at the top (the pause, the old title), chooses START or PLAY; the title's wrapping menu has
// START where its cursor starts.
// Play: nine ways to fly (still or eight directions) are each followed twenty frames ahead against
// every bullet, laser head and enemy body moving as it moves now; the safest way that also brings
// her toward a firing line on an enemy wins. Fire is always held. X is held only while standing
// still is safe: the sight is steered to the nearest enemy that can take another lock and let go
// once enough are locked or danger comes. With a reaction time the same choice is made every three to
// six frames on the screen of that many frames ago, carried forward with a person's errors, ten
// frames ahead.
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

CAutopilot::CAutopilot(unsigned seed, int reaction) : random_(seed), reaction_(reaction) {
    homeX_ = std::uniform_real_distribution<float>(345.0f, 375.0f)(random_);
    caution_ = std::uniform_real_distribution<float>(6.0f, 14.0f)(random_);
    lockThreshold_ = std::uniform_int_distribution<int>(4, 10)(random_);
    if (reaction_ > 0) {
        std::seed_seq errorSeed{seed, static_cast<unsigned>(reaction_)};
        errors_.seed(errorSeed);
        history_.resize(static_cast<size_t>(reaction_) + 1);
    }
}

uint32_t CAutopilot::Keys(const CWorld& world) {
    ++frame_;
    const CPlayer* player = world.pPlayer;
    if (player == nullptr || player->Dead == 1) {
        return MenuKeys(world);
    }
    return reaction_ > 0 ? HumanKeys(world, *player) : PlayKeys(world, *player);
}

// Menus and screens: the ending plays to its end; everything else is answered by Z, with Up held
// but on the title's wrapping menu, where Up would take the cursor round to EXIT.
uint32_t CAutopilot::MenuKeys(const CWorld& world) {
    lockFrames_ = 0;
    seenFrames_ = 0;
    holdLeft_ = 0;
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
    Gather(world, player, &now_);
    float clearance = 0.0f;
    const int direction = ChooseDirection(now_, kHorizon, &clearance);
    const float still = Clearance(now_, {0, kHorizon}, kHorizon, nullptr);
    const uint32_t keys = Bit(kit::Key::Z);
    const uint32_t lockKeys = LockOnKeys(world, player, still);
    if (lockKeys != 0) {
        return keys | lockKeys;
    }
    return keys | SteeringKeys(direction, clearance);
}

// A person: every frame's screen is kept, and every few frames she decides on the one of reaction_
// frames ago; in between she holds what she chose. Fire and the lock-on go as the autopilot's do,
// the lock-on judging her safety by what she last made of the screen.
uint32_t CAutopilot::HumanKeys(const CWorld& world, const CPlayer& player) {
    const size_t kept = history_.size();
    Sight& sight = history_[static_cast<size_t>(frame_) % kept];
    Gather(world, player, &sight);
    if (seenFrames_ > 0) {
        const Self& before = history_[static_cast<size_t>(frame_ - 1) % kept].self;
        sight.self.vx = sight.self.x - before.x;
        sight.self.vy = sight.self.y - before.y;
    }
    ++seenFrames_;
    if (holdLeft_ == 0) {
        heldKeys_ = 0;
        stillClearance_ = 0.0f;
        if (seenFrames_ > reaction_) {
            Perceive(history_[static_cast<size_t>(frame_ - reaction_) % kept]);
            float clearance = 0.0f;
            const int direction = ChooseDirection(perceived_, kHumanHorizon, &clearance);
            heldKeys_ = SteeringKeys(direction, clearance);
            stillClearance_ = Clearance(perceived_, {0, kHumanHorizon}, kHumanHorizon, nullptr);
        }
        holdLeft_ = std::uniform_int_distribution<int>(3, 6)(errors_);
    }
    --holdLeft_;
    const uint32_t lockKeys = LockOnKeys(world, player, stillClearance_);
    return Bit(kit::Key::Z) | (lockKeys != 0 ? lockKeys : heldKeys_);
}

uint32_t CAutopilot::SteeringKeys(int direction, float clearance) {
    uint32_t keys = 0;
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

CAutopilot::Self CAutopilot::SelfOf(const CPlayer& player) {
    const kit::Vec3 beside =
        kit::WorldToScreen({player.fHitPos.x + 1.0f, player.fHitPos.y, player.fHitPos.z});
    return {player.fPos.x,
            player.fPos.y,
            player.fPos.z,
            player.scrHitPos.x,
            player.scrHitPos.y,
            player.fSpeed * g_pWorld->OneFrameTime,
            beside.x - player.scrHitPos.x,
            0.0f,
            0.0f};
}

// Under a standing shield the bullets and lasers are caught long before they reach her; only the
// enemies' bodies count then.
void CAutopilot::Gather(const CWorld& world, const CPlayer& player, Sight* sight) {
    sight->self = SelfOf(player);
    sight->threats.clear();
    sight->targets.clear();
    std::vector<Threat>& threats = sight->threats;
    const float dt = world.OneFrameTime;
    const bool shielded = player.pShield != nullptr && player.pShield->fTime >= 11.0f;
    const CTaskList& bullets = *world.pEnemyBulletList;
    for (const CTask* task = shielded ? bullets.pSentinel : bullets.pSentinel->pNext;
         task != bullets.pSentinel; task = task->pNext) {
        const CBullet& bullet = static_cast<const CBullet&>(*task);
        if (bullet.iCanHit != 1 || bullet.iHit == 1 || threats.size() == kMaxThreats) {
            continue;
        }
        if (const CHomingLaser* head = dynamic_cast<const CHomingLaser*>(&bullet)) {
            const float a = head->HomingAngle * kRadiansPerDegree;
            const float step = head->fSegSpeed * dt;
            threats.push_back({bullet.fPos.x, bullet.fPos.y, Cos(a) * step, Sin(a) * step, 18.0f, 18.0f});
        } else {
            threats.push_back({bullet.fPos.x, bullet.fPos.y, bullet.fVel[0], bullet.fVel[1], 9.0f, 9.0f});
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
        if (enemy.iHitEnable == 1) {
            sight->targets.push_back(enemy.scrHitPos);
        }
        if (enemy.iHitEnable != 1 || enemy.fHitSize <= 0.0f || threats.size() == kMaxThreats) {
            continue;
        }
        const float half = enemy.fHitSize / Sqrt(2.0f) + 7.0f;
        threats.push_back({enemy.scrHitPos.x, enemy.scrHitPos.y, step.x, step.y, half, half});
    }
    lastSeen_.swap(seen_);
}

// What she makes of an old screen: everything goes on as it was going, for as many frames as the
// screen is old, at the speed she takes it for; she misjudges each place by about 2 pixels and
// each speed by about 15 %. Her own place is carried forward the same way, inside her box.
void CAutopilot::Perceive(const Sight& seen) {
    std::normal_distribution<float> placeError(0.0f, 2.0f);
    std::normal_distribution<float> speedError(0.0f, 0.15f);
    const float late = static_cast<float>(reaction_);
    const CPlayer::PlayBox box = CPlayer::PlayBoxAt(seen.self.z);
    Self self = seen.self;
    self.x = std::clamp(seen.self.x + seen.self.vx * late, box.fLeft, box.fRight);
    self.y = std::clamp(seen.self.y + seen.self.vy * late, box.fBottom, box.fTop);
    self.sx = seen.self.sx + (self.x - seen.self.x) * seen.self.pixelsPerUnit;
    self.sy = seen.self.sy - (self.y - seen.self.y) * seen.self.pixelsPerUnit;
    perceived_.self = self;
    perceived_.threats.clear();
    for (const Threat& threat : seen.threats) {
        const float judged = std::max(0.0f, 1.0f + speedError(errors_));
        const float vx = threat.vx * judged;
        const float vy = threat.vy * judged;
        const float ex = placeError(errors_);
        const float ey = placeError(errors_);
        perceived_.threats.push_back(
            {threat.x + vx * late + ex, threat.y + vy * late + ey, vx, vy, threat.halfX, threat.halfY});
    }
    perceived_.targets = seen.targets;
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
float CAutopilot::Clearance(const Sight& sight, Plan plan, int horizon, kit::Vec3* end) const {
    const Self& self = sight.self;
    const int d = plan.direction;
    const float stride = self.stride;
    const float diagonal = kStepX[d] != 0 && kStepY[d] != 0 ? 1.0f / Sqrt(2.0f) : 1.0f;
    const float pixelsPerUnit = self.pixelsPerUnit;
    float x = self.x;
    float y = self.y;
    float lowest = kSafe;
    const CPlayer::PlayBox box = CPlayer::PlayBoxAt(self.z);
    for (int t = 1; t <= horizon; ++t) {
        const float moving = t <= plan.frames ? 1.0f : 0.0f;
        x = std::clamp(x + moving * static_cast<float>(kStepX[d]) * stride * diagonal, box.fLeft, box.fRight);
        y = std::clamp(y + moving * static_cast<float>(kStepY[d]) * stride * diagonal, box.fBottom, box.fTop);
        const float sx = self.sx + (x - self.x) * pixelsPerUnit;
        const float sy = self.sy - (y - self.y) * pixelsPerUnit;
        const float widen = 0.4f * static_cast<float>(t);
        for (const Threat& threat : sight.threats) {
            const float tx = threat.x + threat.vx * static_cast<float>(t);
            const float ty = threat.y + threat.vy * static_cast<float>(t);
            const float c =
                std::max(std::fabs(tx - sx) - threat.halfX, std::fabs(ty - sy) - threat.halfY) - widen;
            lowest = std::min(lowest, c);
        }
    }
    if (end != nullptr) {
        *end = {self.sx + (x - self.x) * pixelsPerUnit, self.sy - (y - self.y) * pixelsPerUnit, 0.0f};
    }
    return lowest;
}

// The safest plan if none is safe enough; otherwise the one among the safe that ends nearest the
// goal. Each direction is tried held for the whole horizon and for a short dodge.
int CAutopilot::ChooseDirection(const Sight& sight, int horizon, float* clearance) {
    const kit::Vec3 goal = Goal(sight);
    int best = 0;
    float bestScore = -1e9f;
    float bestClearance = 0.0f;
    for (int d = 0; d < kDirections; ++d) {
        for (const int frames : {horizon, horizon / 3}) {
            kit::Vec3 end;
            const float c = Clearance(sight, {d, frames}, horizon, &end);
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
kit::Vec3 CAutopilot::Goal(const Sight& sight) const {
    const Self& self = sight.self;
    kit::Vec3 goal{self.sx + (homeX_ - self.x) * self.pixelsPerUnit, 300.0f, 0.0f};
    float nearest = 1e9f;
    for (const kit::Vec3& target : sight.targets) {
        const float ahead = target.x - self.sx;
        if (ahead < 40.0f || target.x > 800.0f || target.y < 0.0f || target.y > 600.0f) {
            continue;
        }
        if (ahead < nearest) {
            nearest = ahead;
            goal.y = target.y + 9.0f; // her middle shot flies 9 pixels above her hit point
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
