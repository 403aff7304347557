// The movement patterns 0 to 12, 900, 998 and 999: where each places its enemy, and what each does
// every frame; the timelines 100 to 109 are in EnemyMoveBoss.cpp. Positions and speeds are world
// units on the enemy plane; t is the pattern's time at the start of the update.
#include "enemy/EnemyMove.h"

#include <cmath>

#include "app/World.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyAttack.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

} // namespace

CEnemyMove::CEnemyMove(CEnemy01* owner, int pattern) : iPattern(pattern), pOwner(owner) {
    SetUp();
}

void CEnemyMove::SetUp() {
    CEnemy01& e = *pOwner;
    switch (iPattern) {
    case 0:
        break;
    case 1:
        EnterFromHighX();
        TakeRandomHeight();
        e.fSpeedX = g_pWorld->ScrollSpeed;
        e.fSpeedY = 0.0f;
        break;
    case 2:
    case 11:
        EnterFromHighX();
        TakeRandomHeight();
        fBrake = RandRange(150.0f, 250.0f);
        break;
    case 3:
    case 12:
        EnterFromLowX();
        TakeRandomHeight();
        fBrake = RandRange(150.0f, 250.0f);
        break;
    case 4:
        e.fPos.y = kAreaTop - e.fSize;
        e.fSpeedX = 10.0f;
        e.fSpeedY = -60.0f;
        fBrake = RandRange(150.0f, 250.0f);
        break;
    case 5:
        fWanderLimit = 4.0f;
        fSpeed = 3.0f;
        break;
    case 6:
        EnterFromHighX();
        TakeRandomHeight();
        break;
    case 7:
        EnterFromLowX();
        TakeRandomHeight();
        break;
    case 8:
        EnterFromHighX();
        TakeRandomHeight();
        fSpeed = 200.0f;
        AimAtPlayer();
        e.fSpeedX = Cos(fPlayerAngle * kRadiansPerDegree) * 200.0f;
        e.fSpeedY = Sin(fPlayerAngle * kRadiansPerDegree) * 200.0f;
        break;
    case 9:
        e.fPos.y = kAreaBottom + e.fSize;
        e.fSpeedX = 10.0f;
        e.fSpeedY = 60.0f;
        break;
    case 10:
        fSpeed = 0.0f;
        iFireCount = 1;
        break;
    case 900:
        e.fSpeedX = g_pWorld->ScrollSpeed;
        e.fSpeedY = 0.0f;
        break;
    case 100:
    case 101:
    case 102:
        SetUpTimeline();
        break;
    case 999:
        e.fPos.x = 400.0f;
        e.fPos.y = 300.0f;
        e.fSpeedX = e.fSpeedY = 0.0f;
        fBrake = 0.0f;
        StartAttack();
        return;
    default:
        return; // an unknown pattern sets up nothing, not even the attack
    }
    if (iPattern == 11 || iPattern == 12) {
        e.pAttack->ChangeAttackKind(14);
    }
    StopAttack();
}

// Just outside the play area's high-x side.
void CEnemyMove::EnterFromHighX() {
    pOwner->fPos.x = kAreaRight + pOwner->fSize;
    pOwner->fSpeedX = pOwner->fSpeedY = 0.0f;
}

// Just outside the play area's low-x side.
void CEnemyMove::EnterFromLowX() {
    pOwner->fPos.x = kAreaLeft - pOwner->fSize;
    pOwner->fSpeedX = pOwner->fSpeedY = 0.0f;
}

// A creator asks for a random height by giving a negative y.
void CEnemyMove::TakeRandomHeight() {
    if (pOwner->fPos.y < 0.0f) {
        pOwner->fPos.y = RandRange(270.0f, 330.0f);
    }
}

void CEnemyMove::Update() {
    fToPlayer = AngleToPlayer(pOwner->fPos);
    RunPattern(fTime);
    // The final boss's change of stage is checked here, after every pattern's step.
    if (iPattern >= 102 && iPattern <= 108) {
        CheckBossStage();
    }
    fTime += g_pWorld->OneFrameTime;
}

void CEnemyMove::RunPattern(float t) {
    if (IsTimeline(iPattern)) {
        RunTimeline(t);
        return;
    }
    switch (iPattern) {
    case 1:
        Step();
        PeriodicFire();
        break;
    case 2:
        SlideInAndChase(t, 2.0f);
        break;
    case 3:
        SlideInBlinking(t);
        break;
    case 4:
    case 9:
        Sway(t);
        break;
    case 5:
        Wander();
        break;
    case 6:
        Wave(-1.0f);
        break;
    case 7:
        Wave(1.0f);
        break;
    case 8:
        Step();
        break;
    case 10:
        Dive(t);
        break;
    case 11:
        SlideInAndChase(t, 1.0f);
        break;
    case 12:
        SlideInAndCharge(t);
        break;
    case 900:
        Drift();
        break;
    case 998:
        MoveAgainstSpeeds();
        BounceInBox();
        break;
    case 999:
        MoveAgainstSpeeds();
        break;
    default:
        break; // pattern 0 and unknown patterns stand still
    }
}

// The entry slide: x moves by the last speed, then the speed decays exponentially from fBrake.
void CEnemyMove::Brake(float t, float sign) {
    pOwner->fPos.x += pOwner->fSpeedX * g_pWorld->OneFrameTime;
    pOwner->fSpeedX = sign * fBrake * Exp(-5.0f * t);
}

// Patterns 2 and 11: in from the high-x edge, fire, turn on the heroine for half a second, fly on.
void CEnemyMove::SlideInAndChase(float t, float attackFrom) {
    if (t < 3.5f) {
        Brake(t, -1.0f);
        if (t > attackFrom) {
            StartAttack();
        }
    } else if (t < 4.0f) {
        Step();
        Chase(40.0f);
    } else {
        StopAttack();
        Step();
    }
}

// Pattern 3: in from the low-x edge, the attack on and off every half second, then a chase.
void CEnemyMove::SlideInBlinking(float t) {
    if (t < 2.5f) {
        Brake(t, 1.0f);
        if (t > 1.0f) {
            if (std::fmod(t, 1.0f) < 0.5f) {
                StartAttack();
            } else {
                StopAttack();
            }
        }
    } else if (t < 3.0f) {
        Step();
    } else if (t < 4.0f) {
        StopAttack();
        Step();
        Chase(60.0f);
    } else {
        Step();
    }
}

// Pattern 12: in from the low-x edge, fire from the first second, then charge until the fourth.
void CEnemyMove::SlideInAndCharge(float t) {
    if (t < 2.5f) {
        Brake(t, 1.0f);
        if (t > 1.0f) {
            StartAttack();
        }
    } else if (t < 4.0f) {
        StopAttack();
        Step();
        Chase(60.0f);
    } else {
        Step();
    }
}

// Patterns 4 and 9: sink or rise at 60 a second while the x speed swings from +10 toward -10.
void CEnemyMove::Sway(float t) {
    Step();
    if (t < 3.0f) {
        pOwner->fSpeedX -= 10.0f * g_pWorld->OneFrameTime;
        if (pOwner->fSpeedX < -10.0f) {
            pOwner->fSpeedX = 0.0f;
        }
    }
}

// Pattern 5, the pieces of a split enemy: a slow random walk, then a dive at the heroine.
void CEnemyMove::Wander() {
    if (fTime >= fWanderLimit) {
        BecomeDiver();
        fSpeed = 0.0f;
        return;
    }
    if (fTurnTime > 0.3f) {
        fTurnAngle = RandRange(0.0f, 360.0f);
        pOwner->fSpeedX = fSpeed * Cos(fTurnAngle * kRadiansPerDegree);
        pOwner->fSpeedY = fSpeed * Sin(fTurnAngle * kRadiansPerDegree);
        fTurnTime = 0.0f;
    }
    Step();
    fTurnTime += g_pWorld->OneFrameTime;
}

// Pattern 10: once aimed, dash along that heading, speeding up by 1 per update up to 50.
void CEnemyMove::Dive(float t) {
    const float dt = g_pWorld->OneFrameTime;
    if (iAim == 1) {
        StartAttack();
        AimAtPlayer();
        iAim = 0;
    }
    pOwner->fPos.x += fSpeed * Cos(fPlayerAngle * kRadiansPerDegree) * dt;
    pOwner->fPos.y += fSpeed * Sin(fPlayerAngle * kRadiansPerDegree) * dt;
    fSpeed += 1.0f;
    if (fSpeed > 50.0f) {
        fSpeed = 50.0f;
    }
    if (t > 1.0f && iFireCount >= 1) {
        PeriodicFire();
        iFireCount -= 1;
    }
}

// Patterns 6 and 7: across the field at 28 a second on a wave with a two-second period.
void CEnemyMove::Wave(float direction) {
    const float dt = g_pWorld->OneFrameTime;
    pOwner->fPos.x += direction * 28.0f * dt;
    pOwner->fPos.y += Sin(fWave * kRadiansPerDegree) * 10.0f * dt;
    fWave += 180.0f * dt;
    if (fWave > 360.0f) {
        fWave -= 360.0f;
    }
    PeriodicFire();
}

// Pattern 900: carried by the world's scroll, following its changes.
void CEnemyMove::Drift() {
    pOwner->fSpeedX = g_pWorld->ScrollSpeed;
    Step();
}

void CEnemyMove::MoveAgainstSpeeds() {
    pOwner->fPos.x -= pOwner->fSpeedX * g_pWorld->OneFrameTime;
    pOwner->fPos.y -= pOwner->fSpeedY * g_pWorld->OneFrameTime;
}

// Pattern 998 stays in x 335..465 and y 250..350, turning back at each wall.
void CEnemyMove::BounceInBox() {
    CEnemy01& e = *pOwner;
    if (e.fPos.x < 335.0f || e.fPos.x >= 465.0f) {
        e.fPos.x = e.fPos.x < 335.0f ? 335.0f : 465.0f;
        e.fSpeedX = -e.fSpeedX;
    }
    if (e.fPos.y < 250.0f || e.fPos.y >= 350.0f) {
        e.fPos.y = e.fPos.y < 250.0f ? 250.0f : 350.0f;
        e.fSpeedY = -e.fSpeedY;
    }
}

void CEnemyMove::Step() {
    pOwner->fPos.x += pOwner->fSpeedX * g_pWorld->OneFrameTime;
    pOwner->fPos.y += pOwner->fSpeedY * g_pWorld->OneFrameTime;
}

// Starts the attack 1.5 seconds after the pattern began, and again every 1.5 seconds.
void CEnemyMove::PeriodicFire() {
    if (fFireClock > 1.5f) {
        StartAttack();
        fFireClock = 0.0f;
    }
    fFireClock += g_pWorld->OneFrameTime;
}

void CEnemyMove::AimAtPlayer() {
    fPlayerAngle = AngleToPlayer(pOwner->fPos);
}

// Turns the speed toward the heroine; the chase speed grows by 1 per update, not per second.
void CEnemyMove::Chase(float cap) {
    pOwner->fSpeedX = Cos(fToPlayer * kRadiansPerDegree) * fSpeed;
    pOwner->fSpeedY = Sin(fToPlayer * kRadiansPerDegree) * fSpeed;
    fSpeed += 1.0f;
    if (fSpeed > cap) {
        fSpeed = cap;
    }
}

void CEnemyMove::StartAttack() {
    pOwner->pAttack->StartAttack();
}

void CEnemyMove::StopAttack() {
    pOwner->pAttack->StopAttack();
}

void CEnemyMove::BecomeDiver() {
    iPattern = 10;
    pOwner->iPattern = 10;
    fTime = 0.0f;
    iAim = 1;
    iFireCount = 1;
}
