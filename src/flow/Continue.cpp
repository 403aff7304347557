// The countdown and the two ways out of it. Play stands still while the screen is up, as under the
// pause screen; the music stops and picks up where it stopped.
#include "flow/Continue.h"

#include <string>

#include "app/Language.h"
#include "app/World.h"
#include "player/Player.h"

namespace {

constexpr float kSecondsPerCount = 1.0f;

void Leave() {
    g_pWorld->PauseFlag = 0;
    g_pWorld->ResumeBgm();
}

} // namespace

CContinue::CContinue() : CMover(g_pWorld->pGameSystemList), Menu({}, Tr("Z: CONTINUE    X: GIVE UP")) {
    Menu.PanelLeft = 220;
    Menu.PanelTop = 170;
    Menu.PanelRight = 580;
    Menu.PanelBottom = 410;
    kit::StopSound(g_pWorld->hBgm[g_pWorld->BgmNo]);
    g_pWorld->PauseFlag = 1;
}

int CContinue::Move() {
    switch (Menu.Read()) {
    case CMenu::Action::Chosen:
        return TakeContinue();
    case CMenu::Action::Back:
        return GiveUp();
    default:
        break;
    }
    Timer += g_pWorld->OneFrameTime;
    if (Timer < kSecondsPerCount) {
        return 1;
    }
    Timer -= kSecondsPerCount;
    if (Count == 0) {
        return GiveUp();
    }
    CountDown();
    return 1;
}

void CContinue::CountDown() {
    Count -= 1;
    if (g_pWorld->SoundOn == 1) {
        kit::PlaySound(g_pWorld->hSeReflect, kit::PlayType::Once, true);
    }
}

// She is still where the last hit found her, and still invincible from it.
int CContinue::TakeContinue() {
    g_pWorld->TakeContinue();
    if (g_pWorld->pPlayer != nullptr) {
        g_pWorld->pPlayer->Revive();
    }
    Leave();
    return 0;
}

// Play goes on with her going down, and the game over comes as it always has.
int CContinue::GiveUp() {
    Leave();
    return 0;
}

void CContinue::Draw() {
    Menu.Draw();
    CMenu::DrawCentred(Tr("CONTINUE?"), 200);
    CMenu::DrawCentred(std::to_string(Count), 260);
    const int left = g_pWorld->ContinuesLeft();
    CMenu::DrawCentred(left == 1 ? std::string(Tr("1 CONTINUE LEFT"))
                                 : Tr("%s CONTINUES LEFT", {std::to_string(left)}),
                       320);
}
