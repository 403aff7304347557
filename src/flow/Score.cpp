// The pop-up's score rule and its one-second drift.
#include "flow/Score.h"

#include "app/World.h"

namespace {

// Adds the points to the world's score once, in the constructor; the moves and draws after that
// only age and show the number, so the total does not depend on how long it stays up.
constexpr int kMultipliers[16] = {1, 2, 4, 8, 12, 16, 24, 32, 48, 64, 80, 96, 128, 160, 192, 256};
constexpr float kDrift = 25.0f; // pixels per second, up and to the right

} // namespace

int CScore::Multiplier(int bonusIndex) {
    return bonusIndex >= 0 && bonusIndex < 16 ? kMultipliers[bonusIndex] : 1;
}

CScore::CScore(kit::Vec3 position, int bonusIndex, int base)
    : CMover(g_pWorld->pScoreList), fPos(position), iMultiplier(Multiplier(bonusIndex)), iBase(base) {
    g_pWorld->AddScore(iMultiplier * iBase);
}

int CScore::Move() {
    // Alpha loses 255 a second, so it drops below 0 after about one second, with the text some 25
    // pixels away on each axis.
    fAlpha -= 255.0f * g_pWorld->OneFrameTime;
    fPos.x += kDrift * g_pWorld->OneFrameTime;
    fPos.y -= kDrift * g_pWorld->OneFrameTime;
    if (fAlpha < 0.0f) {
        fAlpha = 0.0f;
        return 0;
    }
    return 1;
}

void CScore::Draw() {
    const int x = static_cast<int>(fPos.x);
    const int y = static_cast<int>(fPos.y);
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    // Index 3 with base 100 has added 800 and shows 8×100; a multiplier of 1 shows the bare value.
    if (iMultiplier == 1) {
        kit::DrawTextF(x, y, g_pWorld->hFontScore, g_pWorld->ColorScore, "%d", iBase);
    } else {
        kit::DrawTextF(x, y, g_pWorld->hFontScore, g_pWorld->ColorScore, "%d×%d", iMultiplier, iBase);
    }
    kit::SetBlend(kit::BlendMode::None, 0);
}
