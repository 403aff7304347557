// The attack kinds: each kind's interval and main volley while firing, the laser rhythms of the
// heaviest kinds, and the one-off volleys. Every volley starts at the enemy's screen position and is
// aimed by P, the heading from there to the heroine's hit point on screen.
#include "enemy/EnemyAttack.h"

#include <initializer_list>
#include <limits>

#include "app/MakerScope.h"
#include "app/World.h"
#include "effect/Bullet01.h"
#include "effect/Bullet02.h"
#include "enemy/Enemy01.h"
#include "task/Maths.h"
#include "weapon/HomingLaserList.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

// Seconds between main volleys, by kind; kind 0 has no volley at all.
float IntervalOf(int kind) {
    // Kind 0 waits for infinity, which no timer exceeds, so the interval alone can't trigger it.
    static const float kIntervals[16] = {std::numeric_limits<float>::infinity(),
                                         3.0f,
                                         3.0f,
                                         3.0f,
                                         3.0f,
                                         3.0f,
                                         1.0f,
                                         0.5f,
                                         1.0f,
                                         1.0f,
                                         1.0f,
                                         1.0f,
                                         0.2f,
                                         0.1f,
                                         0.1f,
                                         0.05f};
    // The range test keeps a kind outside 0 to 15 from reading past the table; such a kind never
    // comes due either.
    return kind >= 0 && kind < 16 ? kIntervals[kind] : std::numeric_limits<float>::infinity();
}

} // namespace

// A new attack is silent until StartAttack or FireOnce is called. The owner creates and deletes
// it, so pOwner is only a link back.
CEnemyAttack::CEnemyAttack(CEnemy01* owner, int kind) : iKind(kind), pOwner(owner) {}

// Calling this again while already firing changes nothing, so repeated calls can't restart the
// interval. On a real start, iFirst lets the next Update fire without waiting.
void CEnemyAttack::StartAttack() {
    if (iFiring != 1) {
        iFiring = 1;
        fShotTime = 0.0f;
        iFirst = 1;
    }
}

// The laser timers and the sweep angle keep their values and go on from there at the next start.
void CEnemyAttack::StopAttack() {
    if (iFiring != 0) {
        iFiring = 0;
        fShotTime = 0.0f;
        iFirst = 0;
    }
}

// While firing, the new kind's volley leaves on the next Update; while stopped, the change stays
// silent until StartAttack. The laser timers aren't reset, so a switch to kind 12 or 15 after long
// firing can release its lasers at once.
void CEnemyAttack::ChangeAttackKind(int kind) {
    fShotTime = 0.0f;
    iKind = kind;
    iFirst = iFiring == 1 ? 1 : 0;
}

// This only leaves a request, which the next Update turns into one volley, however often it was
// asked for. Continuous firing stays off until StartAttack is called again.
void CEnemyAttack::FireOnce() {
    iFireOnce = 1;
    StopAttack();
}

void CEnemyAttack::Update() {
    // The scope must last until the return, so that everything created below falls under the
    // owner's stage line and the current kind.
    const CMakerScope maker(pOwner->iStageLine, iKind);
    const float aim = AimAt(pOwner->scrPos);
    if (iFireOnce == 1) {
        FireOneOffVolley(aim);
        iFireOnce = 0;
        // A one-off volley takes the whole update: no main volley is added and no timer advances.
        return;
    }
    if (iFiring == 1) {
        FireWhileFiring(aim);
    }
}

void CEnemyAttack::FireWhileFiring(float aim) {
    const float dt = g_pWorld->OneFrameTime;
    // The timer is tested before this frame's time is added and restarts from zero, so intervals
    // round up to whole frames. With 0.02 s frames, kind 15 fires when the timer reads 0.06, not
    // at 0.05.
    if (fShotTime > IntervalOf(iKind) || iFirst == 1) {
        FireMainVolley(aim);
        iFirst = 0;
        fShotTime = 0.0f;
    }
    if (iKind == 12 || iKind == 15) {
        FireLaserRhythms(aim);
    }
    if (iKind == 14 || iKind == 15) {
        fSweep += 360.0f * dt; // one full sweep a second
        // One subtraction is enough as long as a frame is no longer than a second.
        if (fSweep > 360.0f) {
            fSweep -= 360.0f;
        }
    }
    fShotTime += dt;
    // Both laser timers run for every kind that is firing, though only kinds 12 and 15 use and
    // reset them.
    fLaserTimeA += dt;
    fLaserTimeB += dt;
}

// Kinds that share a case differ in their interval: kind 3 fires every 3 s, kind 9 every second
// and kind 7 every half second.
void CEnemyAttack::FireMainVolley(float aim) {
    switch (iKind) {
    case 1:
        B01(150.0f, aim);
        break;
    case 2:
        B02(150.0f, aim);
        break;
    case 3:
    case 7:
    case 9:
        FireLasers(aim, {225.0f, 135.0f}, 15, 0);
        break;
    case 4:
        L(aim, 15, 1);
        break;
    case 5:
    case 8:
        FireLasers(aim, {150.0f, -150.0f}, 15, 2);
        break;
    case 6:
        // The fan has no middle bullet: with an aim of 90 the headings are 120, 105, 75 and 60.
        B02(150.0f, aim + 30.0f);
        B02(150.0f, aim + 15.0f);
        B02(150.0f, aim - 15.0f);
        B02(150.0f, aim - 30.0f);
        break;
    case 10:
        FireRing(false, true);
        break;
    case 11:
        FireRing(true, true);
        break;
    case 12:
        FireDenseRing(aim);
        break;
    case 13:
        B02(500.0f, aim + 20.0f);
        B02(500.0f, aim + 10.0f);
        B02(500.0f, aim);
        B02(500.0f, aim - 10.0f);
        B02(500.0f, aim - 20.0f);
        break;
    case 14:
        FireSweep(aim);
        break;
    case 15:
        FireWideSweep(aim);
        break;
    default:
        break;
    }
}

// Kinds 1 to 5 match their main volleys, but from 6 on the same number selects something else.
// Kinds 11 to 15 have no one-off volley, so FireOnce merely stops them.
void CEnemyAttack::FireOneOffVolley(float aim) {
    switch (iKind) {
    case 1:
        B01(150.0f, aim);
        break;
    case 2:
        B02(150.0f, aim);
        break;
    case 3:
        FireLasers(aim, {225.0f, 135.0f}, 15, 0);
        break;
    case 4:
        L(aim, 15, 1);
        break;
    case 5:
        FireLasers(aim, {150.0f, -150.0f}, 15, 2);
        break;
    case 6:
        FireRing(false, true);
        break;
    case 7:
    case 10:
        FireLasers(aim, {240.0f, 210.0f, 150.0f, 120.0f}, 15, 2);
        break;
    case 8:
        FireLasers(aim, {240.0f, 210.0f, 150.0f, 120.0f}, 15, 0);
        break;
    case 9:
        // Without stagger, the four speeds share each heading and the bullets string out in a
        // line.
        FireRing(false, false);
        break;
    default:
        break;
    }
}

// Kinds 12 and 15 add lasers on rhythms of their own, whether or not a main volley came.
void CEnemyAttack::FireLaserRhythms(float aim) {
    if (fLaserTimeA > 0.3f) {
        FireLasers(aim, {225.0f, 135.0f}, 10, 0);
        fLaserTimeA = 0.0f;
    }
    if (fLaserTimeB > 0.4f) {
        L(aim + 225.0f, 10, 2);
        // Kind 15 leaves out this middle laser; its main volley already sends a bullet straight
        // along the aim.
        if (iKind == 12) {
            L(aim, 10, 1);
        }
        L(aim + 135.0f, 10, 2);
        fLaserTimeB = 0.0f;
    }
}

// Eighteen directions at fixed angles, four speeds on each; staggered rings turn each speed a
// further 5 degrees.
void CEnemyAttack::FireRing(bool plain, bool staggered) {
    static const float kSpeeds[4] = {300.0f, 250.0f, 200.0f, 150.0f};
    const float stagger = staggered ? 5.0f : 0.0f;
    for (int i = 0; i < 18; ++i) {
        for (int k = 0; k < 4; ++k) {
            // Direction 2 at the slowest speed gives 40 + 15 = 55 degrees. The offsets 0, 5, 10
            // and 15 fit inside the 20-degree gaps, so all 72 bullets have headings of their own.
            const float angle = 20.0f * static_cast<float>(i) + stagger * static_cast<float>(k);
            if (plain) {
                B01(kSpeeds[k], angle);
            } else {
                B02(kSpeeds[k], angle);
            }
        }
    }
}

// The cosine opens and closes the fan evenly about a fixed middle bullet: the outer pair swings
// between 45 and 75 degrees from the aim, the inner pair between 15 and 45.
void CEnemyAttack::FireSweep(float aim) {
    const float c = Cos(fSweep * kRadiansPerDegree);
    B01(600.0f, aim + 60.0f + 15.0f * c);
    B01(600.0f, aim + 30.0f + 15.0f * c);
    B01(600.0f, aim);
    B01(600.0f, aim - 30.0f - 15.0f * c);
    B01(600.0f, aim - 60.0f - 15.0f * c);
}

// The side bullets spread to 85, 55 and 25 degrees at sweep 0 and draw together at 5 degrees on
// either side at sweep 180.
void CEnemyAttack::FireWideSweep(float aim) {
    const float c = Cos(fSweep * kRadiansPerDegree);
    B02(600.0f, aim + 45.0f + 40.0f * c);
    B02(600.0f, aim + 30.0f + 25.0f * c);
    B02(600.0f, aim + 15.0f + 10.0f * c);
    B02(600.0f, aim);
    B02(600.0f, aim - 15.0f - 10.0f * c);
    B02(600.0f, aim - 30.0f - 25.0f * c);
    B02(600.0f, aim - 45.0f - 40.0f * c);
}

// Thirty-six directions from the aim, a plain and a spinning bullet on each, 5 degrees apart.
void CEnemyAttack::FireDenseRing(float aim) {
    for (int i = 0; i < 36; ++i) {
        // Headings aren't wrapped and may pass 360.
        const float angle = aim + 10.0f * static_cast<float>(i);
        B01(500.0f, angle);
        B02(500.0f, angle + 5.0f);
    }
}

void CEnemyAttack::FireLasers(float aim, std::initializer_list<float> offsets, int segments, int type) {
    for (float offset : offsets) {
        L(aim + offset, segments, type);
    }
}

// The three helpers read the owner's screen position at the moment of firing, so pOwner must not
// be null here. Angles are in degrees.
void CEnemyAttack::B01(float speed, float angle) const {
    new CBullet01(pOwner->scrPos, speed, angle);
}

void CEnemyAttack::B02(float speed, float angle) const {
    new CBullet02(pOwner->scrPos, speed, angle);
}

void CEnemyAttack::L(float angle, int segments, int type) const {
    new CHomingLaserList(pOwner->scrPos, 1000.0f, angle, segments, type);
}
