// The missile's frame: animation, then the lost flight, the drop or the steered flight, then the hit
// on its target or the sweep through enemy bullets. Screen pixels; heading 0 is right, 90 down.
#include "weapon/SideWinder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/Globals.h"
#include "app/World.h"
#include "effect/Bullet.h"
#include "enemy/Enemy.h"
#include "task/Maths.h"
#include "weapon/EnemyLockOnTarget.h"
#include "weapon/SideWinderEffect.h"
#include "weapon/SideWinderExplode.h"

namespace {

// Flies a homing missile. Move animates it, then drops it, steers it or, with pTarget null, lets
// it run off the screen, and last tests it against its target and the enemy bullets. The drop
// lasts until age 0.3 s, the engine runs from then on, and SteerMissile turns it once the age is
// past 0.4 s. Puffs go into one smoke list shared by the missiles, and a hit also updates the
// target's lock count and marker.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kDegreesPerRadian = 57.2957763671875f;
constexpr float kDropSeconds = 0.3f;
constexpr float kSteerFrom = 0.4f;
constexpr float kFrameInterval = 0.02f; // missile and flame pictures
constexpr float kSmokeInterval = 0.02f;
constexpr float kBurnerBehind = 37.0f;
constexpr float kSmokeBehind = 64.0f;
constexpr float kTopSpeed = 1650.0f;
constexpr float kSlowestSpeed = 600.0f;
constexpr float kLostMargin = 41.0f;
constexpr float kDamage = 60.0f;

struct Vec2 {
    float x, y;
};

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Positive degrees turn clockwise on screen because y grows downward: (1, 0) turned by 90 becomes
// (0, 1), straight down.
Vec2 Turned(Vec2 v, float degrees) {
    const float a = degrees * kRadiansPerDegree;
    return {v.x * Cos(a) - v.y * Sin(a), v.x * Sin(a) + v.y * Cos(a)};
}

// atan2 gives -180 to 180, so straight up, (0, -1), comes out as -90 and not 270.
float HeadingOf(Vec2 v) {
    return std::atan2(v.y, v.x) * kDegreesPerRadian;
}

// Edges that merely meet do not count: a right edge at 20 against a left edge at 20 is no overlap.
bool Overlap(const int a[4], const int b[4]) {
    return a[0] < b[2] && a[2] > b[0] && a[1] < b[3] && a[3] > b[1];
}

// A call steps at most one picture and drops the time beyond the interval: at 1/60 s a frame, the
// timer reaches 0.033 on the second call and the picture changes.
void NextFrame(float& timer, int& frame) {
    if (timer > kFrameInterval) {
        frame = (frame + 1) % 3;
        timer = 0.0f;
    }
}

// Puffs behind a missile that has ended stop drifting and fade where they are.
void StopSmoke(bool drift) {
    const CTaskList& list = *g_pWorld->pSideWinderSmoke;
    for (CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        CSideWinderEffect& puff = static_cast<CSideWinderEffect&>(*task);
        puff.fBackSpeed = 0.0f;
        if (drift) {
            puff.fDriftX = 0.0f;
        }
    }
}

} // namespace

// It starts pointing away from its target and a little to that side, so it has to curl round.
CSideWinder::CSideWinder(CEnemy* target, const kit::Vec3& launch, int slot)
    : CMover(g_pWorld->pSideWinder), iSlot(slot), fPos(launch), pTarget(target) {
    // Rand() is scaled in integers: 16384 gives a drop speed of 250, and for the side step below
    // 25.
    fDropSpeed = static_cast<float>(Rand() * 500 / 32768);
    const int sideStep = Rand() * 50 / 32768;
    if (target->scrHitPos.x > fPos.x) {
        fHeading = 180.0f;
        fPos.x += static_cast<float>(sideStep - 50);
    } else {
        fHeading = 0.0f;
        fPos.x += static_cast<float>(sideStep);
    }
    // Both are worked out from the shifted position and the chosen heading, so they come last.
    UpdateTrailPoints();
    UpdateHitRect();
}

// The missile does not own its target, so it only lets go of the pointer.
CSideWinder::~CSideWinder() {
    pTarget = nullptr;
}

int CSideWinder::Move() {
    const float dt = g_pWorld->OneFrameTime;
    Animate(dt);
    // Checked afresh each frame, because the steps after it read through pTarget.
    if (pTarget == nullptr) {
        return FlyLost(dt);
    }
    if (fAge < kDropSeconds) {
        Drop(dt);
    } else {
        Fly(dt);
    }
    const float dx = pTarget->scrHitPos.x - fPos.x;
    const float dy = pTarget->scrHitPos.y - fPos.y;
    fDistance = Sqrt(dx * dx + dy * dy);
    fAge += dt;
    if (TouchesTarget()) {
        Strike();
        return 0;
    }
    WipeOutBullets();
    return 1;
}

void CSideWinder::Animate(float dt) {
    fAnimTimer += dt;
    fBurnerTimer += dt;
    NextFrame(fAnimTimer, iAnimFrame);
    NextFrame(fBurnerTimer, iBurnerFrame);
}

// Straight on and faster, until well outside the screen.
int CSideWinder::FlyLost(float dt) {
    // From the starting speed of 800 the cap of 1650 is reached in 0.34 s.
    fSpeed = std::min(fSpeed + 2500.0f * dt, kTopSpeed);
    Advance(dt);
    if (fPos.x < -kLostMargin || fPos.x > 800.0f + kLostMargin || fPos.y < -kLostMargin ||
        fPos.y > 800.0f + kLostMargin) {
        StopSmoke(true);
        return 0;
    }
    return 1;
}

// The drop speeds up by a fixed amount per frame; no flame, no smoke yet.
void CSideWinder::Drop(float dt) {
    fPos.y += fDropSpeed * dt;
    fDropSpeed += 30.0f;
    UpdateHitRect();
}

void CSideWinder::Fly(float dt) {
    // Sound and flame start once, on the first frame after the drop; until the age passes 0.4 s
    // the missile keeps its launch heading.
    if (iIgnited == 0) {
        Ignite();
    }
    if (fAge > kSteerFrom) {
        fHeading = SteerMissile(fHeading, fTurnStep);
    }
    Advance(dt);
}

void CSideWinder::Ignite() {
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeSideWinder, PanFromX(fPos.x));
        kit::PlaySound(g_pWorld->hSeSideWinder, kit::PlayType::Once, true);
    }
    iIgnited = 1;
}

void CSideWinder::Advance(float dt) {
    const float h = fHeading * kRadiansPerDegree;
    fPos.x += Cos(h) * fSpeed * dt;
    fPos.y += Sin(h) * fSpeed * dt;
    UpdateHitRect();
    // The tail points must be refreshed before EmitSmoke, which places the new puff at fSmokePos.
    UpdateTrailPoints();
    EmitSmoke(dt);
}

float CSideWinder::SteerMissile(float heading, float turnStep) {
    if (pTarget == nullptr) {
        return heading;
    }
    const float dt = g_pWorld->OneFrameTime;
    const float stride = fSpeed * dt;
    const float h = heading * kRadiansPerDegree;
    // c is this frame's step along the heading, and t below is a step of the same length toward
    // the target. Between equal lengths a larger dot product means a smaller angle, so comparing
    // the two products asks whether the target lies within turnStep: 5 degrees off with a step of
    // 9 compares 0.996 with 0.988 and passes.
    const Vec2 c{stride * Cos(h), stride * Sin(h)};
    const Vec2 d{pTarget->scrHitPos.x - fPos.x, pTarget->scrHitPos.y - fPos.y};
    const float length = Sqrt(d.x * d.x + d.y * d.y);
    const Vec2 t = length == 0.0f ? Vec2{0.0f, fSpeed} : Vec2{stride * d.x / length, stride * d.y / length};
    const Vec2 plus = Turned(c, turnStep);
    if (Dot(t, c) >= Dot(c, plus)) {
        fSpeed = std::min(fSpeed + 2500.0f * dt, kTopSpeed);
        // On course, the step narrows again, down to 3 degrees; this counts from the next frame,
        // as plus was built from the step passed in.
        fTurnStep = std::max(fTurnStep - 60.0f * dt, 3.0f);
        return HeadingOf(t);
    }
    // Off course, speed is traded for a tighter curve: from 0 the step widens to its limit of 9
    // degrees in 0.1 s.
    fSpeed = std::max(fSpeed - 1000.0f * dt, kSlowestSpeed);
    fTurnStep = std::min(fTurnStep + 90.0f * dt, 9.0f);
    // The turn that points more toward the target wins, and a tie goes to plus. With heading 0, a
    // step of 9 and the target straight below, plus wins and 9 is returned.
    const Vec2 minus = Turned(c, -turnStep);
    return HeadingOf(Dot(d, plus) >= Dot(d, minus) ? plus : minus);
}

void CSideWinder::UpdateHitRect() {
    iHitRect[0] = static_cast<int>(fPos.x - 10.0f);
    iHitRect[1] = static_cast<int>(fPos.y - 10.0f);
    iHitRect[2] = static_cast<int>(fPos.x + 10.0f);
    iHitRect[3] = static_cast<int>(fPos.y + 10.0f);
}

void CSideWinder::UpdateTrailPoints() {
    const float h = fHeading * kRadiansPerDegree;
    fBurnerPos = {fPos.x - kBurnerBehind * Cos(h), fPos.y - kBurnerBehind * Sin(h), fPos.z};
    fSmokePos = {fPos.x - kSmokeBehind * Cos(h), fPos.y - kSmokeBehind * Sin(h), fPos.z};
}

void CSideWinder::EmitSmoke(float dt) {
    fSmokeTimer += dt;
    if (fSmokeTimer > kSmokeInterval) {
        // The number rises only when a puff is made, so odd and even puffs alternate along the
        // trail.
        new CSideWinderEffect(fSmokePos, fSpeed, fHeading, iPuffCount++);
        fSmokeTimer = 0.0f;
    }
}

bool CSideWinder::TouchesTarget() const {
    return Overlap(pTarget->iHitRect, iHitRect);
}

// The lock the missile carried goes back to the enemy; the last one home takes the marker away.
void CSideWinder::Strike() {
    CEnemy& target = *pTarget;
    target.iHitFlash = 1;
    target.fHP -= kDamage;
    // Counted down before the test below: with two locks the first hit leaves 1 and the marker
    // stays, the second reaches 0 and clears the links on both sides.
    target.iLockNum -= 1;
    if (target.fHP <= 0.0f) {
        // Set by a hit that leaves no health: a score of exactly 100 passes on the missile's slot,
        // any other score gives 0.
        target.iBonusIndex = target.iScore == 100 ? iSlot : 0;
    }
    if (target.iLockNum == 0 && target.pLockOnTarget != nullptr) {
        target.pLockOnTarget->pTarget = nullptr;
        target.pLockOnTarget = nullptr;
    }
    // The puffs keep their sideways drift here, while FlyLost clears that too.
    StopSmoke(false);
    new CSideWinderExplode(fPos, fSpeed, fHeading);
}

void CSideWinder::WipeOutBullets() const {
    const CTaskList& list = *g_pWorld->pEnemyBulletList;
    for (CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        CBullet& bullet = static_cast<CBullet&>(*task);
        // Only a flag is set, so the list stays unchanged during the walk; a bullet already marked
        // is passed over.
        if (bullet.iHit == 0 && Overlap(bullet.iHitRect, iHitRect)) {
            bullet.iHit = 1;
        }
    }
}

void CSideWinder::Draw() {
    // With 90 degrees added, a missile heading straight up, at -90, shows its picture unturned.
    const double angle = (fHeading + 90.0f) * kRadiansPerDegree;
    kit::DrawImageRotated(static_cast<int>(fPos.x), static_cast<int>(fPos.y), 1.0, angle,
                          g_pWorld->hImgSideWinder[iAnimFrame], true);
    if (iIgnited == 1) {
        kit::DrawImageRotated(static_cast<int>(fBurnerPos.x), static_cast<int>(fBurnerPos.y), 1.0, angle,
                              g_pWorld->hImgSideWinderBurner[iBurnerFrame], true);
    }
    if (g_pWorld->DebugView == 1) {
        DrawDebug();
    }
}

void CSideWinder::DrawDebug() const {
    const kit::Color white = g_pWorld->ColorWhite;
    const int x = static_cast<int>(fPos.x);
    const int y = static_cast<int>(fPos.y);
    kit::DrawBox(iHitRect[0], iHitRect[1], iHitRect[2], iHitRect[3], white, false);
    if (pTarget != nullptr) {
        kit::DrawTextF(x + 10, y + 10, g_hFontDefault, white, "%0.2f", fDistance);
    }
    // Each slot has a row of its own, 11 pixels apart: slot 2 writes at y 558 here and at y 32
    // below.
    kit::DrawTextF(600, 580 - 11 * iSlot, g_hFontDefault, white, "%0.2f Angle=%0.2f", fTurnStep, fHeading);
    kit::DrawTextF(700, 11 * iSlot + 10, g_hFontDefault, white, "%d=%x", iSlot,
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(pTarget)));
}
