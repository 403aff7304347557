// The pictures' courses. Each is up for about twelve seconds: ten (eleven and a half for the last)
// at full strength, then two to fade. The right half of the screen stays black for the credits.
#include "scene/EndingPct.h"

#include <algorithm>

#include "app/World.h"

namespace {

constexpr float kFadePerSecond = 127.0f;
constexpr int kFirst = 0;
constexpr int kLast = 5;

} // namespace

CEndingPct::CEndingPct(int kind) : CMover(g_pWorld->pEndingPctList), iKind(kind) {
    fSlide = kind == kFirst ? -140.0f : (kind == kLast ? -100.0f : 0.0f);
}

bool CEndingPct::Slides() const {
    return iKind == kFirst || iKind == kLast;
}

int CEndingPct::Move() {
    if (iKind == kFirst) {
        MoveFirst();
    } else if (iKind == kLast) {
        MoveLast();
    } else {
        MoveGrowing();
    }
    fTime += g_pWorld->OneFrameTime;
    if (fAlpha < 0.0f) {
        fAlpha = 0.0f;
        return 0;
    }
    return 1;
}

void CEndingPct::MoveFirst() {
    const float dt = g_pWorld->OneFrameTime;
    fSlide = std::min(fSlide + 10.0f * dt, 0.0f);
    fCoverAlpha = std::max(fCoverAlpha - 127.0f * dt, 0.0f);
    FadeOutAfter(10.0f);
}

void CEndingPct::MoveLast() {
    const float dt = g_pWorld->OneFrameTime;
    fSlide = std::min(fSlide + fSlideSpeed * dt, 0.0f);
    fCoverAlpha = std::max(fCoverAlpha - 64.0f * dt, 0.0f);
    FadeOutAfter(11.5f);
}

void CEndingPct::MoveGrowing() {
    fScale += fScaleSpeed * g_pWorld->OneFrameTime;
    FadeOutAfter(10.0f);
}

void CEndingPct::FadeOutAfter(float seconds) {
    if (fTime > seconds) {
        fAlpha -= kFadePerSecond * g_pWorld->OneFrameTime;
    }
}

// A kind outside 0 to 5 shows no picture.
int CEndingPct::Picture() const {
    return iKind >= 0 && iKind < kPictures ? g_pWorld->hImgOruPict[iKind] : -1;
}

void CEndingPct::Draw() {
    const CWorld& world = *g_pWorld;
    if (Slides()) {
        kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fCoverAlpha));
        kit::DrawImage(0, 0, world.hImgBlack, false);
        kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
        kit::DrawImage(0, static_cast<int>(fSlide), Picture(), false);
    } else {
        kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
        kit::DrawImageRotated(200, 300, fScale, 0.0, Picture(), true);
    }
    kit::SetBlend(kit::BlendMode::None, 0);
    kit::DrawImage(400, 0, world.hImgBlack, false);
}
