// The ordinary enemy's life: the lock bookkeeping, moving and firing while it has hit points, the
// escape once it has been in view and leaves the play area, destruction by kind, and the final
// boss's three-second death.
#include "enemy/Enemy01.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "app/MakerScope.h"
#include "app/World.h"
#include "effect/BreakEffect.h"
#include "effect/Explode.h"
#include "enemy/EnemyAttack.h"
#include "enemy/EnemyFormation.h"
#include "enemy/EnemyGauge.h"
#include "enemy/EnemyMove.h"
#include "flow/Score.h"
#include "player/Player.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr int kFinalBoss = 45;
constexpr int kOpeningPattern = 900; // the opening's enemies: they drift, never fire, give no score

// What the type code selects at destruction.
struct Destruction {
    int debris;
    int sound; // index into the world's destroy sounds, -1 for none
    bool splits;
};

Destruction DestructionOf(int tens, int units) {
    switch (tens) {
    case 0:
        return {10, 0, false};
    case 1:
        return {30, 1, false};
    case 2:
        return {60, 2, false};
    case 3:
        return units < 3 ? Destruction{100, 3, true} : Destruction{150, 4, false};
    default:
        return {30, -1, false};
    }
}

} // namespace

CEnemy01::CEnemy01(const kit::Vec3& pos, CEnemyFormation* pFormation, int iType, int iPattern)
    : CEnemy(pos, pFormation, iType, iPattern) {
    if (iType == kFinalBoss) {
        this->iPattern = 102; // the boss's first stage
        iNoEscape = 1;
    }
    pAttack = new CEnemyAttack(this, iAttack);
    pMove = new CEnemyMove(this, this->iPattern);
    UpdateScreenPos();
    if (this->iPattern == kOpeningPattern) {
        iScoreFlag = 0;
    }
}

CEnemy01::~CEnemy01() {
    LeaveFormation();
    pAttack->pOwner = nullptr;
    pMove->pOwner = nullptr;
    delete pAttack;
    delete pMove;
}

int CEnemy01::Move() {
    // Its bullets, its split pieces and the boss's waves come from its line.
    const CMakerScope maker(iStageLine, -1);
    CountDownLockWait();
    iLockMax = std::min(16, static_cast<int>(Ceil(fHP / 60.0f)));
    // The final boss is destroyed only in its last stage; before that its movement changes stage.
    if (fHP > 0.0f || (iType == kFinalBoss && iPattern != 109)) {
        return Live();
    }
    return iType == kFinalBoss ? DieAsBoss() : Destroy();
}

void CEnemy01::CountDownLockWait() {
    fLockWait -= g_pWorld->OneFrameTime;
    if (fLockWait < -1.0f) {
        fLockWait = -1.0f;
    }
}

int CEnemy01::Live() {
    pMove->Update();
    UpdateScreenPos();
    if (kit::InCameraView(fPos)) {
        iInView = 1;
    }
    pAttack->Update();
    if (pGauge != nullptr) {
        pGauge->Follow(fHP, g_pWorld->OneFrameTime);
    }
    iCount += 1;
    if (iNoEscape == 1 || iInView != 1) {
        return 1;
    }
    return CheckEscape();
}

int CEnemy01::CheckEscape() {
    bool stays;
    if (pLockOnTarget != nullptr) {
        // A marked enemy stays while its marker can still be seen near the screen.
        stays = scrPos.x >= -120.0f && scrPos.x <= 920.0f && scrPos.y >= -120.0f && scrPos.y <= 720.0f;
    } else {
        stays = fPos.x >= 335.0f - fSize && fPos.x <= 475.0f + fSize && fPos.y >= 240.0f - fSize &&
                fPos.y <= 350.0f + fSize;
    }
    if (stays) {
        return 1;
    }
    ReleaseSightLocks();
    ReleaseLocks();
    LeaveFormation();
    return 0;
}

int CEnemy01::Destroy() {
    const Destruction row = DestructionOf(TensDigit(), UnitsDigit());
    if (row.splits && iPattern != kOpeningPattern) {
        SplitIntoFive();
    }
    if (row.sound >= 0) {
        PlayPanned(g_pWorld->hSeDestroy[row.sound]);
    }
    ScatterDebris(row.debris);
    ReleaseLocks();
    LeaveFormation();
    if (iScoreFlag == 1) {
        new CScore(scrPos, iBonusIndex, iScore);
    }
    return 0;
}

// Five small enemies of the same colour on a circle of half the body's radius; they wander, then dive.
void CEnemy01::SplitIntoFive() {
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 72.0f * kRadiansPerDegree;
        const kit::Vec3 at{fPos.x + Cos(a) * fSize / 2.0f, fPos.y + Sin(a) * fSize / 2.0f, fPos.z};
        new CEnemy01(at, nullptr, 10 + UnitsDigit(), 5);
    }
}

void CEnemy01::ScatterDebris(int pieces) {
    for (int i = 0; i < pieces; ++i) {
        const float a = RandRange(0.0f, 360.0f) * kRadiansPerDegree;
        const float r = RandRange(0.0f, fSize);
        const float tilt = RandRange(0.0f, 120.0f);
        auto* piece = new CBreakEffect(fPos.x + Cos(a) * r, fPos.y + Sin(a) * r, tilt, fSize * 0.5f);
        piece->iPiece = i;
    }
}

void CEnemy01::PlayPanned(int hSe) const {
    if (g_pWorld->SoundOn != 1) {
        return;
    }
    kit::SetSoundPan(hSe, PanFromX(scrPos.x));
    kit::PlaySound(hSe, kit::PlayType::Once, true);
}

// Three seconds of explosions about every tenth of a second, then the final burst.
int CEnemy01::DieAsBoss() {
    iHitEnable = 0;
    delete pGauge;
    pGauge = nullptr;
    if (fDeadTime <= 3.0f) {
        if (iLockFreed == 0) {
            ReleaseLocks();
            iLockFreed = 1;
        }
        if (fExplodeTime > 0.1f) {
            new CExplode(scrPos, 1000.0f, 180.0f);
            PlayPanned(g_pWorld->hSeExplode01);
            fExplodeTime = 0.0f;
        }
        fExplodeTime += g_pWorld->OneFrameTime;
        fDeadTime += g_pWorld->OneFrameTime;
        return 1;
    }
    ScatterDebris(300);
    for (int i = 0; i < 12; ++i) {
        new CExplode(scrPos, 1000.0f, static_cast<float>(i) * 30.0f);
    }
    PlayPanned(g_pWorld->hSeExplode02);
    if (g_pWorld->pPlayer != nullptr) {
        g_pWorld->pPlayer->ShotEnable = 1; // the weapons the boss took away come back
        g_pWorld->pPlayer->OptionEnable = 1;
    }
    // The sight may have locked the boss again while it burned; nothing may point at it once gone.
    ReleaseLocks();
    return 0;
}

// Also on deletion, whatever ends the enemy: the formation must never keep a slot that points here.
void CEnemy01::LeaveFormation() {
    if (pFormation != nullptr) {
        pFormation->ForgetMember(this);
        pFormation = nullptr;
    }
}

void CEnemy01::Draw() {
    DrawBody();
    DrawGauge();
    if (g_pWorld->DebugView == 1) {
        DrawDebug();
    }
}

// A hit shows the body white for exactly one drawn frame.
void CEnemy01::DrawBody() {
    const kit::Color white = kit::MakeColor(255, 255, 255);
    kit::DrawSphere3D(fPos, fSize, 32, iHitFlash == 1 ? white : iColor, white, true);
    iHitFlash = 0;
}

// The bar's top-left corner is the enemy's centre.
void CEnemy01::DrawGauge() const {
    if (pGauge == nullptr || iHitEnable != 1 || iPattern == kOpeningPattern) {
        return;
    }
    const int x = static_cast<int>(scrHitPos.x);
    const int y = static_cast<int>(scrHitPos.y);
    const int right = static_cast<int>(scrHitPos.x + 1.0f + pGauge->fShown * 50.0f / pGauge->fMax);
    kit::DrawBox(x + 1, y + 1, right, static_cast<int>(scrHitPos.y + 10.0f), g_pWorld->ColorTarget2, true);
    kit::DrawBox(x, y, x + 52, y + 11, g_pWorld->ColorTarget1, false);
}

void CEnemy01::DrawDebug() const {
    const kit::Color white = g_pWorld->ColorWhite;
    const int x = static_cast<int>(scrPos.x);
    const int y = static_cast<int>(scrPos.y);
    kit::DrawCircle(static_cast<int>(scrHitPos.x), static_cast<int>(scrHitPos.y), static_cast<int>(fHitSize),
                    white, false, 1);
    kit::DrawBox(iHitRect[0], iHitRect[1], iHitRect[2], iHitRect[3], white, false);
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", fHP);
    kit::DrawText(x - kit::TextWidth(g_hFontDefault, text) / 2, y, text, white, g_hFontDefault);
    kit::DrawTextF(x + 10, y + 10, g_hFontDefault, white, "%d", iPattern);
    kit::DrawText(x - 40, y - 45, iInView == 1 ? "TRUE" : "FALSE", white, g_hFontDefault);
    kit::DrawTextF(x + 10, y + 20, g_hFontDefault, white, "%d,%d", iLockEnable == 1 ? 1 : 0,
                   pLockOnTarget != nullptr ? 1 : 0);
    if (iType == kFinalBoss) {
        kit::DrawTextF(300, 200, g_hFontDefault, white, "%0.1f", fHP);
    }
}
