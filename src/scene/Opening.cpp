// The opening's timeline. The bursts are counted per frame: at 60 Hz each half-second window fires
// about ten bursts of three shots.
#include "scene/Opening.h"

#include <algorithm>

#include "app/World.h"
#include "enemy/Enemy01.h"
#include "flow/Script.h"
#include "flow/StageName.h"
#include "flow/System.h"
#include "player/Player.h"
#include "player/PlayerCEOOP.h"
#include "player/PlayerEntry.h"
#include "player/PlayerShot.h"
#include "task/Maths.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr float kBurstGap = 0.05f; // seconds between bursts
constexpr float kLowerRow[3] = {455.0f, 480.0f, 505.0f};
constexpr float kUpperRow[3] = {150.0f, 175.0f, 200.0f};
constexpr unsigned int kOpeningSeed = 5; // every game's random effects repeat the same sequence
constexpr int kStagePattern = 900;       // drift with the scroll, never fire, give no score

struct StageEnemy {
    int type;
    kit::Vec3 pos; // the enemies keep their own depth
};

constexpr StageEnemy kStageEnemies[6] = {
    {32, {540.0f, 270.0f, 430.0f}}, {30, {640.0f, 270.0f, 430.0f}}, {21, {560.0f, 315.0f, 430.0f}},
    {1, {590.0f, 315.0f, 430.0f}},  {10, {580.0f, 330.0f, 430.0f}}, {30, {610.0f, 320.0f, 430.0f}},
};

// An enemy that has left the picture on its own is gone from the list and must not be touched.
bool StillOnStage(const CEnemy01* enemy) {
    const CTaskList* list = g_pWorld->pEnemyList;
    for (const CTask* task = list->pSentinel->pNext; task != list->pSentinel; task = task->pNext) {
        if (task == enemy) {
            return true;
        }
    }
    return false;
}

} // namespace

COpening::COpening() : CMover(g_pWorld->pSystemListList) {
    g_pWorld->ScrollSpeed = 0.0f;
    if (g_pWorld->pScript != nullptr) {
        g_pWorld->pScript->Hold = 1;
    }
    for (int i = 0; i < 6; ++i) {
        pEnemy[i] = new CEnemy01(kStageEnemies[i].pos, nullptr, kStageEnemies[i].type, kStagePattern);
    }
    new CPlayerCEOOP({590.0f, 280.0f, 430.0f});
    StartScript();
    if (g_pWorld->BgmOn == 1) {
        g_pWorld->PlayBgm(0);
    }
    SeedRand(kOpeningSeed);
}

COpening::~COpening() {
    if (Finished == 0) {
        return;
    }
    new CSystem();
    new CPlayer();
    std::fill(std::begin(pEnemy), std::end(pEnemy), nullptr);
    if (g_pWorld->pScript != nullptr) {
        g_pWorld->pScript->Hold = 0;
    }
}

int COpening::Move() {
    const float t = fTime;
    if (t < 2.0f) {
        FadeIn();
    } else if (t < 3.0f) {
        SpeedUpScroll();
    } else if (t < 7.0f) {
        SlowDownScroll();
    } else if (t < 11.0f) {
        // The stage stands; the CEO performs.
    } else if (t < 11.5f) {
        Burst(kLowerRow);
    } else if (t < 12.0f) {
        fShotTime = 0.0f;
    } else if (t < 12.5f) {
        Burst(kUpperRow);
    } else if (t < 13.0f) {
        fShotTime = 0.0f;
    } else if (t < 14.0f) {
        BlowUpEnemies();
    } else if (t < 14.5f) {
        // A breath before the take-off.
    } else if (t < 15.0f) {
        StartTakeOff();
    } else if (ShowNamesAndFadeOut() == 0) {
        return 0;
    }
    fTime += g_pWorld->OneFrameTime;
    return 1;
}

void COpening::FadeIn() {
    fAlpha = std::max(fAlpha - kOpaque * g_pWorld->OneFrameTime, 0.0f);
}

void COpening::SpeedUpScroll() {
    fScroll = std::max(fScroll - 500.0f * g_pWorld->OneFrameTime, -100.0f);
    g_pWorld->ScrollSpeed = fScroll;
}

void COpening::SlowDownScroll() {
    fScroll += 50.0f * g_pWorld->OneFrameTime;
    if (fScroll > 0.0f) {
        fScroll = 0.0f;
    }
    g_pWorld->ScrollSpeed = fScroll;
}

// Unseen guns on the left fire harmless shots across the screen.
void COpening::Burst(const float (&rowY)[3]) {
    if (fShotTime > kBurstGap) {
        new CPlayerShot(-102.0f, rowY[0], 400.0f, CPlayerShot::kHarmless);
        new CPlayerShot(-77.0f, rowY[1], 400.0f, CPlayerShot::kHarmless);
        new CPlayerShot(-102.0f, rowY[2], 400.0f, CPlayerShot::kHarmless);
        fShotTime = 0.0f;
        if (g_pWorld->SoundOn == 1) {
            kit::SetSoundPan(g_pWorld->hSeShot, PanFromX(0.0f));
            kit::PlaySound(g_pWorld->hSeShot, kit::PlayType::Once, true);
        }
    }
    fShotTime += g_pWorld->OneFrameTime;
}

// Each enemy's own Move then destroys it.
void COpening::BlowUpEnemies() {
    for (CEnemy01*& enemy : pEnemy) {
        if (enemy != nullptr && StillOnStage(enemy)) {
            enemy->fHP = -1.0f;
        }
        enemy = nullptr;
    }
    fTime = 14.0f;
}

void COpening::StartTakeOff() {
    if (EntryStarted == 0) {
        new CPlayerEntry();
        EntryStarted = 1;
        fTime = 15.0f;
    }
}

// The banners come after 18 s; after 20 s the cover closes, and once it is black the opening ends.
int COpening::ShowNamesAndFadeOut() {
    if (fTime > 18.0f && NameShown == 0) {
        NameShown = 1;
        new CStageName(0);
        new CStageName(1);
    }
    if (fTime > 20.0f) {
        if (fAlpha > kOpaque) {
            fAlpha = kOpaque;
            Finished = 1;
            return 0;
        }
        fAlpha += kOpaque * g_pWorld->OneFrameTime;
    }
    return 1;
}

void COpening::Draw() {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    kit::DrawImage(0, 0, g_pWorld->hImgBlack, false);
    kit::SetBlend(kit::BlendMode::None, 0);
}
