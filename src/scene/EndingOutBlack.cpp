// Black within 1.7 s of the skip, gone after four.
#include "scene/EndingOutBlack.h"

#include <algorithm>

#include "app/World.h"
#include "scene/EndingInBlack.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr float kFadePerSecond = 150.0f;
constexpr float kLifeSeconds = 4.0f;

} // namespace

CEndingOutBlack::CEndingOutBlack() : CMover(g_pWorld->pEndingStrList) {}

int CEndingOutBlack::Move() {
    // The time is tested before this frame is added, so the frame that first passes four seconds
    // still draws the cover, and the next Move returns 0 to have it deleted.
    if (fTime > kLifeSeconds) {
        return 0;
    }
    fAlpha = std::min(fAlpha + kFadePerSecond * g_pWorld->OneFrameTime, kOpaque);
    fTime += g_pWorld->OneFrameTime;
    return 1;
}

void CEndingOutBlack::Draw() {
    CEndingInBlack::DrawCover(fAlpha);
}
