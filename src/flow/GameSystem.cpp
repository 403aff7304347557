// Pause and game over: both freeze or clear the stage and end in play again or a new title.
#include "flow/GameSystem.h"

#include <algorithm>
#include <string>

#include "app/Language.h"
#include "app/World.h"
#include "flow/Title.h"

namespace {

// Serves as the cap of Alpha and also as the game-over fade's rate per second, so that fade takes
// about one second; changing it alters both.
constexpr float kOpaque = 255.0f;
constexpr float kGameOverHold = 6.0f;        // seconds the game-over picture stays
constexpr float kPauseShade = 127.0f;        // the paused scene shows half-dark
constexpr float kTitleFadePerSecond = 50.0f; // from half-dark to black in about 2.6 s
constexpr int kGameOverTrack = 4;

// True only on the frame a key goes down: 0 then 1 counts, while a held key reads 1 then 1 and
// does not repeat.
bool Pressed(int prev, int now) {
    return prev == 0 && now == 1;
}

void Shift(int& prev, int& now, kit::Key key) {
    prev = now;
    now = kit::KeyDown(key) ? 1 : 0;
}

void StopMusic() {
    kit::StopSound(g_pWorld->hBgm[g_pWorld->BgmNo]);
}

void DrawBlack(float alpha) {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(alpha));
    kit::DrawImage(0, 0, g_pWorld->hImgBlack, false);
    kit::SetBlend(kit::BlendMode::None, 0);
}

} // namespace

// Any mode other than kModeGameOver takes the pause path, which sets PauseFlag; Resume and
// FadeToTitle are the two ways out, and each must clear it again.
CGameSystem::CGameSystem(int mode) : CMover(g_pWorld->pGameSystemList), Mode(mode) {
    if (Mode == kModeGameOver) {
        iFinalScore = g_pWorld->Score;
        NewRecord = g_pWorld->NewRecordFlag;
        g_pWorld->GameEnded(CWorld::GameEnd::Over);
        g_pWorld->PlayBgm(kGameOverTrack);
        Alpha = 0.0f;
    } else {
        StopMusic();
        g_pWorld->PauseFlag = 1;
        Alpha = kPauseShade;
    }
}

int CGameSystem::Move() {
    return Mode == kModeGameOver ? MoveGameOver() : MovePause();
}

// The picture holds until Timer reaches kGameOverHold, then fades to black. Returns 1 while the
// screen goes on and 0 once the title has been created.
int CGameSystem::MoveGameOver() {
    // The stage is cleared on the first Move rather than in the constructor, and Started keeps it
    // from happening again on later frames.
    if (Started == 0) {
        Started = 1;
        g_pWorld->ClearAllButGameSystem();
    }
    ReadKeys();
    if (Pressed(KeyZPrev, KeyZNow) && Timer < kGameOverHold) {
        // Z jumps Timer to the end of the hold, so the fade starts on this same frame; once it
        // runs, Z changes nothing.
        Timer = kGameOverHold;
    }
    if (Timer >= kGameOverHold) {
        Alpha += g_pWorld->OneFrameTime * kOpaque;
        if (Alpha > kOpaque) {
            Alpha = kOpaque;
            StopMusic();
            new CTitle();
            return 0;
        }
    }
    Timer += g_pWorld->OneFrameTime;
    return 1;
}

// Once TITLE is decided the keys are no longer read, so the fade cannot be called off. Before that
// the cursor moves ahead of the Z check, and Z acts on the entry just moved to.
int CGameSystem::MovePause() {
    if (Decided == 1) {
        return FadeToTitle();
    }
    ReadKeys();
    MoveCursor();
    if (Pressed(KeyZPrev, KeyZNow)) {
        if (Cursor == 0) {
            return Resume();
        }
        if (g_pWorld->SoundOn == 1) {
            kit::PlaySound(g_pWorld->hSeDecide, kit::PlayType::Once, true);
        }
        Decided = 1;
        Timer = 0.0f;
    }
    if (Pressed(KeyPPrev, KeyPNow)) {
        return Resume();
    }
    Timer += g_pWorld->OneFrameTime;
    return 1;
}

int CGameSystem::FadeToTitle() {
    Alpha += g_pWorld->OneFrameTime * kTitleFadePerSecond;
    if (Alpha > kOpaque) {
        Alpha = kOpaque;
        g_pWorld->ClearAllButGameSystem();
        StopMusic();
        g_pWorld->PauseFlag = 0;
        new CTitle();
        return 0;
    }
    Timer += g_pWorld->OneFrameTime;
    return 1;
}

void CGameSystem::ReadKeys() {
    Shift(KeyUpPrev, KeyUpNow, kit::Key::Up);
    Shift(KeyDownPrev, KeyDownNow, kit::Key::Down);
    Shift(KeyZPrev, KeyZNow, kit::Key::Z);
    Shift(KeyPPrev, KeyPNow, kit::Key::P);
}

// The cursor stops at both ends instead of wrapping. Up at 0 leaves it at 0, equal to PrevCursor,
// so no sound plays. Up wins when both keys go down together.
void CGameSystem::MoveCursor() {
    PrevCursor = Cursor;
    if (Pressed(KeyUpPrev, KeyUpNow)) {
        Cursor = std::max(0, Cursor - 1);
    } else if (Pressed(KeyDownPrev, KeyDownNow)) {
        Cursor = std::min(1, Cursor + 1);
    }
    if (Cursor != PrevCursor && g_pWorld->SoundOn == 1) {
        kit::PlaySound(g_pWorld->hSeReflect, kit::PlayType::Once, true);
    }
}

int CGameSystem::Resume() {
    g_pWorld->PauseFlag = 0;
    g_pWorld->ResumeBgm();
    return 0;
}

void CGameSystem::Draw() {
    if (Mode == kModeGameOver) {
        DrawGameOver();
    } else {
        DrawPause();
    }
}

// The black goes on last, over picture and score alike; Alpha stays 0 during the hold, so both
// show at full brightness until the fade.
void CGameSystem::DrawGameOver() const {
    kit::DrawImage(0, 0, g_pWorld->hImgOruGameOver, false);
    DrawFinalScore();
    DrawBlack(Alpha);
}

// Centred in the calm band between the picture's title and the downed heroine, under the same
// fade to black.
void CGameSystem::DrawFinalScore() const {
    const CWorld& world = *g_pWorld;
    const std::string score = Tr("SCORE:%s", {std::to_string(iFinalScore)});
    kit::DrawText(400 - kit::TextWidth(world.hFontMenu, score) / 2, 262, score, world.ColorMenu,
                  world.hFontMenu);
    if (NewRecord == 1) {
        const std::string record = Tr("NEW RECORD");
        kit::DrawText(400 - kit::TextWidth(world.hFontMenu, record) / 2, 306, record, world.ColorMenu,
                      world.hFontMenu);
    }
}

// Here the black goes on first, so the menu stays bright above the darkened scene. After TITLE is
// decided only the deepening black is drawn.
void CGameSystem::DrawPause() const {
    DrawBlack(Alpha);
    if (Decided == 1) {
        return;
    }
    const CWorld& world = *g_pWorld;
    kit::DrawImageRotated(400, 200, 1.0, 0.0, world.hImgPause, true);
    // The step of 60 matches the gap between the two texts: the icon sits at y 413 for PLAY and
    // 473 for TITLE, 13 below each text's top.
    kit::DrawImageRotated(380, 413 + 60 * Cursor, 1.0, 0.0, world.hImgOruLoop, true);
    kit::DrawText(400, 400, Tr("PLAY"), world.ColorMenu, world.hFontMenu);
    kit::DrawText(400, 460, Tr("TITLE"), world.ColorMenu, world.hFontMenu);
}
