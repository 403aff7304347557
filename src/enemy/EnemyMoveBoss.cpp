// The timeline patterns: 100 and 101, which any enemy may be given, and 102 to 109, the final boss's
// stages with their music, its waves of formations and enemies, the heroine's rescue event, and the
// changes of stage when its hit points run out. World units on the enemy plane; T is the pattern's
// time at the start of the update, and "T = v" sets the pattern's clock.
#include <algorithm>

#include "app/World.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyAttack.h"
#include "enemy/EnemyFormation.h"
#include "enemy/EnemyGauge.h"
#include "enemy/EnemyMove.h"
#include "player/Player.h"
#include "player/ShieldCEO.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kOffField = 500.0f; // where the boss waits while its waves come

// One wave of pattern 105: two formations centred on the heroine.
struct FormationWave {
    float after, before; // the window of T in which it comes
    int kind[2], type[2], count[2];
};

constexpr FormationWave kWaves[] = {
    {-1.0f, 5.0f, {12, 15}, {1, 11}, {16, 8}},
    {7.0f, 10.0f, {13, 14}, {2, 12}, {16, 8}},
    {12.0f, 15.0f, {12, 15}, {12, 22}, {8, 8}},
    {17.0f, 20.0f, {13, 14}, {22, 32}, {8, 8}},
};

} // namespace

void CEnemyMove::SetUpTimeline() {
    CEnemy01& e = *pOwner;
    e.fPos.x = kAreaRight + e.fSize;
    switch (iPattern) {
    case 100:
        e.fPos.y = 300.0f;
        e.fSpeedX = (400.0f - e.fPos.x) * 0.5f;
        e.fSpeedY = 0.0f;
        break;
    case 101:
        e.fPos.y = 350.0f;
        e.fSpeedX = (400.0f - e.fPos.x) * 0.5f;
        e.fSpeedY = -50.0f;
        break;
    default: // 102, the final boss's entry
        e.fPos.y = 300.0f;
        e.fSpeedX = -100.0f;
        e.fSpeedY = 0.0f;
        e.pAttack->ChangeAttackKind(8);
        break;
    }
}

void CEnemyMove::RunTimeline(float t) {
    switch (iPattern) {
    case 100:
        SlideInAndSpray(t);
        break;
    case 101:
        BounceAndVolley(t);
        break;
    case 102:
        BossCircle(t);
        break;
    case 103:
        BossBounce(t);
        break;
    case 104:
        BossEvent(t);
        break;
    case 105:
        BossWaves(t);
        break;
    case 106:
    case 107:
        BossDropPass();
        break;
    case 108:
        BossBarrage(t);
        break;
    default: // 109
        BossLastStand(t);
        break;
    }
}

bool CEnemyMove::IsTimeline(int pattern) {
    return pattern >= 100 && pattern <= 109;
}

// ---------------------------------------------------------------------------------------------
// Shorthands of the timelines

void CEnemyMove::FireKind(int kind) {
    if (pOwner->pAttack->iFiring == 0) {
        pOwner->pAttack->ChangeAttackKind(kind);
        pOwner->pAttack->StartAttack();
    }
}

void CEnemyMove::SetKind(int kind) {
    if (pOwner->pAttack->iKind != kind) {
        pOwner->pAttack->ChangeAttackKind(kind);
    }
}

bool CEnemyMove::Firing() const {
    return pOwner->pAttack->iFiring == 1;
}

// x by the speed, y on a slow cosine; the phase runs on from one stage to the next.
void CEnemyMove::BossWave() {
    const float dt = g_pWorld->OneFrameTime;
    pOwner->fPos.x += pOwner->fSpeedX * dt;
    pOwner->fPos.y += Cos(fWave * kRadiansPerDegree) * 100.0f * dt;
    fWave += 180.0f * dt;
    if (fWave > 360.0f) {
        fWave -= 360.0f;
    }
}

// Toward the heroine at the record's speed.
void CEnemyMove::Creep() {
    const float dt = g_pWorld->OneFrameTime;
    pOwner->fPos.x += fSpeed * Cos(fToPlayer * kRadiansPerDegree) * dt;
    pOwner->fPos.y += fSpeed * Sin(fToPlayer * kRadiansPerDegree) * dt;
}

// After a step: an axis that has passed its mark stops on it.
void CEnemyMove::Settle(float px, float py) {
    CEnemy01& e = *pOwner;
    if ((e.fSpeedX > 0.0f && e.fPos.x > px) || (e.fSpeedX <= 0.0f && e.fPos.x < px)) {
        e.fPos.x = px;
        e.fSpeedX = 0.0f;
    }
    if ((e.fSpeedY > 0.0f && e.fPos.y > py) || (e.fSpeedY <= 0.0f && e.fPos.y < py)) {
        e.fPos.y = py;
        e.fSpeedY = 0.0f;
    }
}

// Speeds that arrive at the point in two seconds.
void CEnemyMove::HeadFor(float px, float py) {
    pOwner->fSpeedX = (px - pOwner->fPos.x) * 0.5f;
    pOwner->fSpeedY = (py - pOwner->fPos.y) * 0.5f;
}

void CEnemyMove::ChangePattern(int pattern) {
    iPattern = pattern;
    pOwner->iPattern = pattern;
    fTime = 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Patterns 100 and 101

// In to the middle, a fan, then lasers while creeping at the heroine, then faster lasers while
// pulling away toward low x.
void CEnemyMove::SlideInAndSpray(float t) {
    CEnemy01& e = *pOwner;
    const float dt = g_pWorld->OneFrameTime;
    if (t < 3.0f) {
        e.fPos.x += e.fSpeedX * dt;
        if (e.fPos.x < 400.0f) {
            e.fPos.x = 400.0f;
            fTime = 3.0f;
            e.pAttack->ChangeAttackKind(6);
            StartAttack();
            fSpeed = 10.0f;
        }
    } else if (t < 6.0f) {
        // the fan fires
    } else if (t < 18.0f) {
        SetKind(3);
        Creep();
    } else {
        SetKind(7);
        e.fPos.x += fSpeed * dt;
        fSpeed = std::max(fSpeed - 10.0f, -40.0f); // per update
    }
}

// Bounces in a box and fires a single volley every 3.5 s, cycling through three kinds, 25 times;
// then it flies straight on and out.
void CEnemyMove::BounceAndVolley(float t) {
    if (iLoop >= 25) {
        SetKind(7);
        Step();
        return;
    }
    if (t < 3.0f) {
        Step();
        BounceInTimelineBox();
    } else if (t >= 3.5f) {
        pOwner->pAttack->iFireOnce = 1;
        static constexpr int kKinds[3] = {6, 7, 8};
        SetKind(kKinds[iLoop % 3]);
        iLoop += 1;
        fTime = 0.0f;
    }
}

void CEnemyMove::BounceInTimelineBox() {
    CEnemy01& e = *pOwner;
    if (iBounce == 0 && e.fPos.x < kAreaRight - e.fSize - 10.0f) {
        iBounce = 1;
    }
    if (iBounce == 0) {
        return;
    }
    const float left = kAreaLeft + e.fSize - 5.0f;
    const float right = kAreaRight - e.fSize - 5.0f;
    const float bottom = kAreaBottom + e.fSize + 5.0f;
    const float top = kAreaTop - e.fSize;
    if (e.fPos.x < left || e.fPos.x > right) {
        e.fPos.x = e.fPos.x < left ? left : right;
        e.fSpeedX = -e.fSpeedX;
    }
    if (e.fPos.y < bottom || e.fPos.y > top) {
        e.fPos.y = e.fPos.y < bottom ? bottom : top;
        e.fSpeedY = -e.fSpeedY;
    }
}

// ---------------------------------------------------------------------------------------------
// The final boss

// Stage 1: in to x 440 with its music, then four attack kinds in turn, each fired on a wave and
// followed by a two-second move between x 440 and 360; the cycle repeats from 3 s.
void CEnemyMove::BossCircle(float t) {
    if (t < 3.0f) {
        if (g_pWorld->BgmNo != 1) {
            g_pWorld->PlayBgm(1);
        }
        Step();
        if (pOwner->fPos.x < 440.0f) {
            pOwner->fPos.x = 440.0f;
            pOwner->fSpeedX = 0.0f;
        }
    } else if (t < 8.0f) {
        FireKind(8);
        BossWave();
    } else if (t < 11.0f) {
        CrossTo(360.0f, -1.0f);
    } else if (t < 16.0f) {
        FireKind(9);
        BossWave();
    } else if (t < 19.0f) {
        CrossTo(440.0f, 1.0f);
    } else if (t < 24.0f) {
        FireKind(10);
        BossWave();
    } else if (t < 27.0f) {
        CrossTo(360.0f, -1.0f);
    } else if (t < 32.0f) {
        FireKind(11);
        BossWave();
    } else if (CrossTo(440.0f, 1.0f)) {
        fTime = 3.0f;
    }
}

// Stops firing and heads for x on the centre line, arriving in two seconds; true on the update it
// gets there (direction -1: toward low x).
bool CEnemyMove::CrossTo(float x, float direction) {
    CEnemy01& e = *pOwner;
    if (Firing()) {
        StopAttack();
        HeadFor(x, 300.0f);
    }
    Step();
    const bool arrived = direction < 0.0f ? e.fPos.x < x : e.fPos.x > x;
    if (arrived) {
        e.fPos.x = x;
        e.fSpeedX = 0.0f;
        e.fSpeedY = 0.0f;
    }
    return arrived;
}

// Stage 2: to (440, 300), then bouncing between floor and ceiling, a single volley at each side
// wall: a ring or four lasers.
void CEnemyMove::BossBounce(float t) {
    CEnemy01& e = *pOwner;
    if (t < 2.0f) {
        if (Firing()) {
            StopAttack();
        }
        Step();
        Settle(440.0f, 300.0f);
    } else if (t < 3.0f) {
        e.fSpeedX = -50.0f;
        e.fSpeedY = 0.0f;
    } else if (t < 10.0f) {
        e.fSpeedY -= 5.0f; // per update
        Step();
        const float floor = kAreaBottom + e.fSize;
        if (e.fPos.y < floor) {
            e.fPos.y = floor;
            e.fSpeedY = 120.0f;
        } else if (e.fPos.y > kAreaTop - e.fSize) {
            e.fPos.y = kAreaTop - e.fSize;
        }
        VolleyAtSideWalls(9, 10);
    } else if (t < 20.0f) {
        e.fSpeedY += 5.0f;
        Step();
        const float ceiling = kAreaTop - e.fSize;
        if (e.fPos.y > ceiling) {
            e.fPos.y = ceiling;
            e.fSpeedY = -120.0f;
        } else if (e.fPos.y < kAreaBottom + e.fSize) {
            e.fPos.y = kAreaBottom + e.fSize;
        }
        VolleyAtSideWalls(8, 10);
    } else {
        e.fSpeedY += 5.0f;
        Step();
        if (e.fPos.y > 325.0f) {
            e.fPos.y = 325.0f;
            e.fSpeedY = -120.0f;
        }
        if (e.fPos.x < 350.0f || e.fPos.x > 450.0f) {
            e.fPos.x = e.fPos.x < 350.0f ? 350.0f : 450.0f;
            e.fSpeedX = -e.fSpeedX;
        }
        if (e.pAttack->iKind != 8) {
            e.pAttack->ChangeAttackKind(9);
        }
        e.pAttack->FireOnce();
        fTime = 3.0f;
    }
}

void CEnemyMove::VolleyAtSideWalls(int lowKind, int highKind) {
    CEnemy01& e = *pOwner;
    const float left = kAreaLeft + e.fSize - 5.0f;
    const float right = kAreaRight - e.fSize;
    if (e.fPos.x < left || e.fPos.x > right) {
        const bool low = e.fPos.x < left;
        e.fPos.x = low ? left : right;
        e.fSpeedX = -e.fSpeedX;
        SetKind(low ? lowKind : highKind);
        e.pAttack->FireOnce();
    }
}

// Stage 3 begins with the heroine's event: the boss raises her event flag and changes the music,
// pulls her to the centre at 7 s and fires until she is down; then it waits for the shield to
// stand, fires again, and leaves the field for its waves.
void CEnemyMove::BossEvent(float t) {
    CPlayer* player = g_pWorld->pPlayer;
    if (t < 2.0f) {
        if (player != nullptr) {
            player->eventflag = 1;
        }
        if (g_pWorld->BgmNo != 2) {
            g_pWorld->PlayBgm(2);
        }
        if (Firing()) {
            StopAttack();
        }
        Step();
        Settle(440.0f, 300.0f);
    } else if (t < 60.0f) {
        if (player != nullptr && player->centerflag == 1 && player->iLife < 0) {
            fTime = 60.0f;
        }
        if (player != nullptr && fTime > 7.0f && fTime < 8.0f) {
            player->centerflag = 1;
        }
        FireKind(12);
    } else if (t < 63.0f) {
        // a breath after her fall
    } else if (t < 66.0f) {
        if (Firing()) {
            StopAttack();
        }
    } else if (t < 120.0f) {
        if (player != nullptr && player->pShield != nullptr && player->pShield->fTime > 12.0f) {
            fTime = 120.0f;
        }
    } else if (t < 130.0f) {
        FireKind(12);
    } else {
        LeaveField(330.0f, 105);
    }
}

// Off to x 500 at 100 a second, then on to the next pattern from there.
void CEnemyMove::LeaveField(float waitY, int nextPattern) {
    CEnemy01& e = *pOwner;
    if (Firing()) {
        StopAttack();
        e.fSpeedX = 100.0f;
    }
    e.fPos.x += e.fSpeedX * g_pWorld->OneFrameTime;
    if (e.fPos.x > kOffField) {
        e.fPos.x = kOffField;
        e.fPos.y = waitY;
        e.fSpeedX = 0.0f;
        ChangePattern(nextPattern);
    }
}

// Four waves of two formations each around the heroine while the boss waits off the field.
void CEnemyMove::BossWaves(float t) {
    for (const FormationWave& wave : kWaves) {
        if (t > wave.after && t < wave.before) {
            for (int i = 0; i < 2; ++i) {
                new CEnemyFormation(kit::Vec3{-1.0f, 0.0f, 0.0f}, wave.kind[i], wave.type[i], wave.count[i],
                                    0, 0);
            }
            fTime = wave.before;
            return;
        }
    }
    if (t > 20.0f) {
        pOwner->pAttack->ChangeAttackKind(15);
        fTime = 0.0f;
        pOwner->fSpeedX = -100.0f;
        if (Firing()) {
            StopAttack();
        }
        ChangePattern(106);
    }
}

// Patterns 106 and 107: a pass across the field firing, dropping a small enemy about every tenth of
// a second that enters from the far edge; 106 goes to x 300, 107 back to 500.
void CEnemyMove::BossDropPass() {
    CEnemy01& e = *pOwner;
    const float dt = g_pWorld->OneFrameTime;
    const bool outward = iPattern == 106;
    FireKind(12);
    if (fTurnTime > 0.1f) {
        new CEnemy01(kit::Vec3{0.0f, -1.0f, 0.0f}, nullptr, 10 + Rand() % 3, outward ? 11 : 12);
        fTurnTime = 0.0f;
    }
    e.fPos.x += e.fSpeedX * dt;
    if (outward && e.fPos.x < 300.0f) {
        e.fPos.x = 300.0f;
        e.fPos.y = 260.0f;
        e.fSpeedX = 100.0f;
        if (Firing()) {
            StopAttack();
        }
        ChangePattern(107);
    } else if (!outward && e.fPos.x > kOffField) {
        e.fPos.x = kOffField;
        e.fPos.y = 300.0f;
        if (Firing()) {
            StopAttack();
        }
        ChangePattern(108);
        e.fSpeedX = -100.0f;
        fTurnTime = 0.0f;
        return;
    }
    fTurnTime += dt;
}

// Back in to x 440, lasers, then the sweeping kind, then off the field for another round of waves.
void CEnemyMove::BossBarrage(float t) {
    CEnemy01& e = *pOwner;
    if (t < 4.0f) {
        e.fPos.x += e.fSpeedX * g_pWorld->OneFrameTime;
        if (e.fPos.x < 440.0f) {
            e.fPos.x = 440.0f;
            e.fSpeedX = 0.0f;
        }
    } else if (t < 14.0f) {
        FireKind(12);
    } else if (t < 24.0f) {
        SetKind(15);
        Creep(); // the record's speed is 0: the boss holds its place while the sweep fires
    } else {
        LeaveField(320.0f, 105);
    }
}

// Stage 4: the music fades, the small body drifts to the centre and can be hit and locked again
// after four seconds; its death belongs to the enemy.
void CEnemyMove::BossLastStand(float t) {
    if (t < 10.0f) {
        g_pWorld->FadeBgm(1);
    }
    if (t > 4.0f) {
        pOwner->iHitEnable = 1;
        pOwner->iLockEnable = 1;
    }
    Step();
    Settle(400.0f, 300.0f);
}

// ---------------------------------------------------------------------------------------------
// Changes of stage, tested after the pattern's update

void CEnemyMove::CheckBossStage() {
    if (pOwner->fHP >= 1.0f) {
        return;
    }
    if (iPattern == 102) {
        EnterBossStage({103, 9010.0f, 0, 440.0f, 18.0f, 120.0f, 300});
    } else if (iPattern == 103) {
        // So many hit points that a trailing bar would crawl: it shows the value at once.
        EnterBossStage({104, 105010.0f, 1, 440.0f, 12.0f, 80.0f, 200});
    } else if (iPattern >= 104 && iPattern <= 108) {
        TakeAwayHerWeapons();
        EnterBossStage({109, 950.0f, 0, 400.0f, 6.0f * Sqrt(2.0f), 40.0f * Sqrt(2.0f), 200});
        pOwner->iHitEnable = 0;
        pOwner->iLockEnable = 0;
        pOwner->ReleaseLocks();
    }
}

// The shield fades and Z and C go dead until the boss is destroyed.
void CEnemyMove::TakeAwayHerWeapons() {
    CPlayer* player = g_pWorld->pPlayer;
    if (player == nullptr) {
        return;
    }
    if (player->pShield != nullptr) {
        player->pShield->End = 1;
    }
    player->ShotEnable = 0;
    player->OptionEnable = 0;
}

// New hit points and a smaller body; it heads for (x, 300) in one second amid a burst of debris.
void CEnemyMove::EnterBossStage(const BossStage& stage) {
    CEnemy01& e = *pOwner;
    e.fHP = stage.hp;
    if (e.pGauge != nullptr) {
        e.pGauge->Refill(stage.hp);
        e.pGauge->iSnap = stage.snap;
    }
    StopAttack();
    ChangePattern(stage.pattern);
    e.fSpeedX = stage.x - e.fPos.x;
    e.fSpeedY = 300.0f - e.fPos.y;
    e.fSize = stage.size;
    e.fHitSize = stage.hitSize;
    e.ScatterDebris(stage.debris);
    e.PlayPanned(g_pWorld->hSeDestroy[3]);
}
