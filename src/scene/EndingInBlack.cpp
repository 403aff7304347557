// Two seconds to black over whatever the stage still shows, then a cleared world for the ending.
#include "scene/EndingInBlack.h"

#include "app/World.h"
#include "scene/Ending.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr float kFadePerSecond = 127.0f;

} // namespace

CEndingInBlack::CEndingInBlack() : CMover(g_pWorld->pEndingStrList) {}

int CEndingInBlack::Move() {
    fAlpha += kFadePerSecond * g_pWorld->OneFrameTime;
    if (fAlpha <= kOpaque) {
        return 1;
    }
    fAlpha = kOpaque;
    // The game is won: its record is saved now, so a run killed during the credits keeps it.
    g_pWorld->GameEnded(CWorld::GameEnd::Cleared);
    // Every list but this one's is emptied, the stage script and the score with them.
    g_pWorld->ClearAllButEndingStr();
    new CEnding();
    return 0;
}

void CEndingInBlack::Draw() {
    DrawCover(fAlpha);
}

void CEndingInBlack::DrawCover(float alpha) {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(alpha));
    kit::DrawImage(0, 0, g_pWorld->hImgBlack, false);
    kit::SetBlend(kit::BlendMode::None, 0);
}
